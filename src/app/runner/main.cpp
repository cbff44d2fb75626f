// The headless runner: the game without a window. Until the game's scenes exist it starts the
// engine on the start-up scene and reports what it did.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scene/world.h"

int main(int argc, char** argv) {
  int frames = 60;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  platform::World world;
  world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}});
  world.LoadSceneNow(0);
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  world.Quit();
  std::fprintf(stderr, "diner-revival (headless): loaded scene '%s' with %zu objects, ran %d frames (%.2f s of game time)\n",
               world.activeSceneName().c_str(), world.roots().size(), frames, world.time());
  return 0;
}
