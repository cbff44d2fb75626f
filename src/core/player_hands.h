#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// What the gameplay controller asks of the player's components (player/): the use control let
// go before an advert (PlayerController), and the interaction ray's own record of the item in the
// hands, kept in step with the controller's (PlayerIntraction).
class PlayerHands : public platform::Component {
 public:
  static inline platform::ObjectRef<PlayerHands> instance;
  virtual void PointerUp() {}
};

class InteractionRay : public platform::Component {
 public:
  static inline platform::ObjectRef<InteractionRay> instance;
  platform::ObjectRef<platform::SceneObject> currentPickedItem;
};

}  // namespace game
