#pragma once

#include <optional>

#include "core/catalogue.h"
#include "core/player_hands.h"
#include "core/player_state.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// What the player holds in hand: the hand state with its pose and animation, the item just bought
// (carried to a slot, or the finish for the paint tool) and the use control, which works the tool
// and starts and stops the water spray.
class PlayerController : public PlayerHands {
 public:
  static inline platform::ObjectRef<PlayerController> instance;

  platform::ObjectRef<platform::SceneObject> plHandStateParentRef;
  std::optional<ItemData> currentItemData;
  platform::ObjectRef<platform::SceneObject> particalSystem;
  PlayerState playerState = PlayerState::EmptyHand;

  void Awake() override;

  PlayerState GetPlayerState() const { return playerState; }
  void SetCurrentItem(const ItemData& item);
  void DoPlayerHandStateChange(PlayerState state);
  void PointerDown();
  void PointerUp() override;
  void OnUpdatePlayerTool(PlayerState state);

  // Whether the water spray is running.
  bool isSpraying() const;

 private:
  void SpawnSelectedItem();
  void StopSpray();
};

}  // namespace game
