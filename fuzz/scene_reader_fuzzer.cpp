// Feeds arbitrary text to the scene loader as the game meets it: a scene file loaded into a world
// (its objects woken, the services told the scene is in, two frames run) and the same file read as
// an object template and instanced. Components are the engine's own; templates named by the input
// come from resources/templates.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "private_folder.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/data_dir.h"

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzz::PrivateFolder("scene");
  (void)platform::ComponentRegistry::Shared();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform;
  const std::filesystem::path file = g_folder / "fuzzed.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  World world;
  world.SetResourceRoot(DINER_RESOURCE_DIR);
  world.SetSceneList({{"Fuzzed", file}});
  world.LoadSceneNow(0);
  if (auto tree = LoadTemplateFile(world, file)) {
    SceneObject* added = world.AddTemplate("Fuzzed", std::move(tree));
    world.Instantiate(added);
  }
  world.Step(0.02f);
  world.Step(0.02f);
  for (SceneObject* root : world.roots()) (void)DumpObject(*root).dump(-1, ' ', false, Json::error_handler_t::replace);
  return 0;
}
