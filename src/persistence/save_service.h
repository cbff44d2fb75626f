#pragma once

#include "platform/scene/world.h"

namespace game {

// Joins the game's saves to the frame loop. Saves made during a frame are staged with the
// background writer; at the end of the frame (after LateUpdate, where the restaurant writes its
// changes) they are handed over as one batch, so what one frame changed reaches the disk
// together and in the save files' order. A pause or a loss of focus (which quitting to the menu
// and closing the app also raise) waits, bounded, until everything is on disk: the app may not
// get another frame.
class SaveService : public platform::WorldService {
 public:
  ~SaveService() override;  // hands over what the world's last frame staged
  void LateStep() override;
  void AfterApplicationPause(bool paused) override;
  void AfterApplicationFocus(bool focused) override;
};

// The world's save service, created on first use (the components that save call this when they
// wake).
SaveService& EnsureSaveService(platform::World& world);

}  // namespace game
