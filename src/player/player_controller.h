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

  // The jet is aimed so that the water lands where the crosshair points: the first surface along
  // the view within the jet's reach, or the point at that reach. It arcs up from the nozzle by as
  // much as it falls on the way.
  static constexpr float kMinAimDistance = 0.5f;

  void Awake() override;
  // Keeps the running spray on the crosshair before each physics step emits its water.
  void FixedUpdate() override;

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
  void AimSpray();
};

}  // namespace game
