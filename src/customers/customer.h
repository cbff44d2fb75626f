#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "customers/customer_status.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class Animator;
class Image;
class NavMeshAgent;
}  // namespace platform

namespace game {

// One guest: walks in to its counter place, picks a dish from the menu, waits for a tray at the
// counter's delivery spot, carries a right tray to its table, eats, pays and walks back out; a
// wrong tray sends it away at once without paying. The manager spawns it and hands it a counter
// place, a table and a running order number. In Classic it has all the time in the world; in
// Career (CareerDay) its patience runs down on the order bubble from the moment the order
// shows, a quick serve earns a tip, and patience run out sends it away unpaid as a wrong tray does.
class Customer : public platform::Component {
 public:
  // Within this of its destination a walk has ended; the walk to the table ends a little
  // earlier, where the customer sits down.
  static constexpr float kArrivalDistance = 0.5f;
  static constexpr float kSitDownDistance = 1.0f;
  // Still this far from the counter when the day ends, it turns back at once.
  static constexpr float kTurnBackDistance = 5.0f;
  static constexpr float kOrderDelaySeconds = 2.0f;
  static constexpr float kEatingSeconds = 10.0f;
  static constexpr float kSeatCorrectionSeconds = 1.5f;
  static constexpr float kToTableSpeed = 1.0f;
  static constexpr float kWalkOutSpeed = 0.5f;
  static constexpr float kTrayOnTableScale = 1.5f;
  // A walk held up this long (two customers meeting head-on in the doorway can hold each other
  // up for good) makes the customer step this far to its right.
  static constexpr float kBlockedSeconds = 1.0f;
  static constexpr float kStepAsideDistance = 0.35f;

  int orderPrice = 0;
  platform::ObjectRef<platform::Image> orderitemSprites;  // authored: the order bubble
  std::vector<int> orderItemIds;                          // indices into the menu
  CustomerStatus status = CustomerStatus::idle;
  platform::ObjectRef<platform::Animator> anim;
  platform::ObjectRef<platform::NavMeshAgent> agent;
  platform::ObjectRef<platform::SceneObject> targetcounterStandPoint;
  glm::vec3 startPosition{0.0f};
  float orderTime = 0.0f;
  float totalTime = 0.0f;
  int customerTrayId = -1;
  int customerTableID = -1;
  int orderNumber = 0;
  glm::vec3 backFromCounterPoint{0.0f};
  platform::ObjectRef<platform::SceneObject> tableStandingPoint;
  platform::ObjectRef<platform::SceneObject> tableSettingPosition;
  platform::ObjectRef<platform::SceneObject> occupiedTray;
  platform::ObjectRef<platform::SceneObject> trayPlacingPoint;  // authored: where a tray is carried
  platform::ObjectRef<platform::SceneObject> tray;
  // Authored: paying shows the cash it adds ("+12") over the customer, with the till's sound.
  platform::TemplateRef payPopup;
  platform::AudioClipRef paySound;

  void InitializeCustomer(int _trayId, int _tableId, int _orderNumber);
  void DecideOrder(const std::string& customerName);
  // The dishes on the tray handed over; true when they are the order. A right order empties the
  // list it was given.
  bool OnDeliverOrder(std::vector<int>* _deliverdItems);
  void ResetSitPosition();
  void OnCompleteEating();

  void Update() override;

  // Career: seconds of patience left and in all, while the order waits (negative: no patience
  // runs, as in Classic or before the order shows).
  float patienceLeft() const { return patienceLeft_; }
  float patienceTotal() const { return patienceTotal_; }
  // Career: the tip this customer pays with its order (a quick serve), 0 otherwise.
  int tip() const { return tip_; }
  // Patience run out: the customer leaves unpaid, giving its place and table back.
  void GiveUp();

  // The customer's distance to where its agent is heading.
  float DistanceToDestination() const;

 private:
  void UpdateOrderPriceAndTime();
  void UpdateItemImgs();
  void CheckArrival();
  void SitDown();
  void PlacingTrayOnTable();
  void WalkOut();
  // Gives the counter place and the table back to the manager, once per visit.
  void ReleasePlace();
  void GiveWayWhenBlocked();
  void ShowBubble(bool show);
  void ShowPayment(int cash);
  void SetAnimFlag(const char* flag, bool value);
  platform::Routine StartOrder();
  platform::Routine CustomerRespond(std::string response, int happiness);

  void RunPatience();
  void ShowPatience();

  bool placeReleased_ = false;
  float blockedFor_ = 0.0f;
  float patienceLeft_ = -1.0f;
  float patienceTotal_ = -1.0f;
  bool quickServe_ = false;
  int tip_ = 0;
};

}  // namespace game
