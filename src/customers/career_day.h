#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/career.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

class Customer;

// The Career mode's day in the diner, beside the customer flow it runs on. The sign board opens
// a day and, tapped again, closes it through the manager's EndDay: nobody new comes in, those
// inside are served or leave. When the last one has gone, the day's figures go to the summary
// panel. Served customers pay, tip when served quickly and give experience (the profile's
// SetCurrentXps); a total of experience past a threshold is a new level (UpdatePlayerLevel), and
// from level 1 on the manager's OnUpdatePlayerLevel raises the flow of customers.
//
// The days count on across visits to the diner: the number of days opened is kept in a save file
// of its own (Career/CareerProgress.meta), read when the day starts up here and written when a day
// opens and when the app is paused. The sign on the board swings while a day is open and hangs
// still once it is closed.
//
// In Classic it does nothing at all: the flow, the customers and the sign board behave as they
// always did, and the Career's file is neither read nor written.
class CareerDay : public platform::Component {
 public:
  static inline platform::ObjectRef<CareerDay> instance;

  enum class Phase { Closed, Open, Closing };

  // Authored. A customer's patience once its order shows: the base and a share per second of the
  // order's making time (a burger takes longer than fries).
  float patienceSeconds = 150.0f;
  float patiencePerMakingSecond = 4.0f;
  // A diner with decorations is a nicer place to wait in: this much more patience for each one
  // standing in its slot.
  float patiencePerDecoration = 10.0f;
  // Served with at least this share of its patience left, a customer tips.
  float quickServeShare = 0.6f;
  int quickServeTip = 4;
  // Experience of a served order, and on top for a quick serve.
  int xpPerOrder = 10;
  int xpQuickBonus = 5;
  // The total experience each level needs, rising: level 1 at the first.
  std::vector<int> levelThresholds{50, 150, 300, 500, 800};
  // The flow of a level-0 diner, gentler than the raised one of later levels.
  int startMaxCustomers = 2;
  float startMinCustomerDelay = 25.0f;
  float startMaxCustomerDelay = 40.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Saves the day count when the app is paused.
  void OnApplicationPause(bool paused) override;

  // Whether the Career day runs here (the mode is Career).
  bool isActive() const { return active_; }
  Phase phase() const { return phase_; }
  // The number of the day open or last opened; 0 before the first day of the Career.
  int day() const { return day_; }

  // The sign board's tap in Career, with an empty hand: opens a closed day, closes an open one.
  // Returns false when it did neither (a day still closing, the summary still up).
  bool OnSignBoardTapped(bool openedTheRestaurant);
  void OpenDay();
  void CloseDay();

  // A customer's patience for an order of this making time.
  float PatienceFor(float orderTime) const;
  // What happened to a customer, counted for the day.
  void OnWrongOrder();
  void OnGaveUp();
  // A served customer paid `price` and `tip`; gives the order's experience.
  void OnServed(int price, int tip, bool quick);
  void AwardExperience(int xp);

  // The day's figures so far (the manager's totals since the opening, and the day's own counts).
  career::DaySummary CurrentFigures() const;
  // The summary of the last day that ended, if any.
  const std::optional<career::DaySummary>& lastSummary() const { return lastSummary_; }
  const std::vector<career::DaySummary>& summaries() const { return summaries_; }

  // The names of the store items a level unlocks.
  static std::vector<std::string> ItemsUnlockedAt(int level);

 private:
  void ApplyFlowForLevel();
  // UpdatePlayerLevel for each threshold the experience has passed, each one celebrated.
  void ReachLevels();
  void ShowProgress();
  void FinishDay();
  bool AnyCustomerInside() const;
  void SaveProgress() const;
  static void SetSignSwinging(bool swinging);

  bool active_ = false;
  Phase phase_ = Phase::Closed;
  int day_ = 0;
  // The manager's totals at the opening.
  int customersAtOpen_ = 0, servedAtOpen_ = 0, earnedAtOpen_ = 0;
  int wrongOrders_ = 0, gaveUp_ = 0, tips_ = 0, xpGained_ = 0;
  career::GroceryLedger groceriesAtOpen_;
  std::optional<career::DaySummary> lastSummary_;
  std::vector<career::DaySummary> summaries_;
};

}  // namespace game
