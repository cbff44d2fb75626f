#pragma once

#include "core/diner.h"
#include "core/player_state.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace game {

// The controller of the gameplay scene: starts play, finishes the start when the restaurant is
// built, keeps the record of the held item, switches which surfaces the interaction ray can hit
// and runs the interstitial timer with its countdown.
class GameController : public platform::Component {
 public:
  static inline platform::ObjectRef<GameController> instance;

  // The restaurant played in; RestaurantManager, read as one through ActiveRestaurant().
  platform::ObjectRef<Diner> activeRestaurant;
  platform::ObjectRef<platform::SceneObject> player;
  platform::ObjectRef<platform::SceneObject> playerStartingPoint;
  platform::ObjectRef<platform::SceneObject> cameraChild;
  platform::ObjectRef<platform::SceneObject> placeableItem;
  bool canPickItem = true;
  platform::ObjectRef<platform::SceneObject> currentPickedItem;
  platform::ObjectRef<platform::SceneObject> trashPickingPosition;
  bool friesOrder = false;
  bool burgerOrder = false;
  float adShowTime = 120.0f;
  float adTimer = 0.0f;
  bool isGameStarted = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnCompleteRestaurantInitialization();
  void CanPickItem(bool _canPick) { canPickItem = _canPick; }
  platform::SceneObject* GetCurrentPickedItem() const { return currentPickedItem.get(); }
  void UpdateCurrentPickedItem(platform::SceneObject* _currentPickedItem);
  bool IsAlreadyPickedItem() const { return static_cast<bool>(currentPickedItem) || !canPickItem; }
  void ChangePaintableObjectLayer(PlayerState state);

  platform::Routine InitializeGamePlay();
  void CheckForAd();
};

}  // namespace game
