#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class Text;
}

namespace platform {
class ComponentRegistry;
}

namespace game {

// The menu scene: waits behind the loading screen until the catalogue and the profile are in,
// shows the player's cash, and starts play.
class MainMenu : public platform::Component {
 public:
  static constexpr float kDataPollSeconds = 0.1f;

  platform::ObjectRef<platform::Text> playerCash;
  // The build index the play button loads (the gameplay scene).
  int playSceneIndex = 1;

  void Start() override;

  void OnPressPlay(int scene);
  // The play button's authored call: plays the scene set on the menu.
  void OnPressPlay() { OnPressPlay(playSceneIndex); }

  platform::Routine WaitForData();
};

void RegisterMainMenu(platform::ComponentRegistry& registry);

}  // namespace game
