// Feeds arbitrary bytes to the model reader (glTF binary files, as resources/models holds them).
// Besides crashes, hangs and runaway allocations, it checks that what a file yields is whole: every
// index names a vertex of its primitive, every node's links stay inside the model.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/looks/model_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::log::ScopedCapture quiet;
  std::string error;
  std::vector<std::string> warnings;
  const auto model = platform::ParseModel(std::span<const std::uint8_t>(data, size), error, &warnings);
  if (!model) return 0;
  const int nodes = static_cast<int>(model->nodes.size());
  for (const platform::ModelNode& node : model->nodes) {
    if (node.parent < -1 || node.parent >= nodes) std::abort();
    for (int child : node.children)
      if (child < 0 || child >= nodes) std::abort();
    if (node.mesh >= static_cast<int>(model->meshes.size())) std::abort();
  }
  for (const platform::ModelMesh& mesh : model->meshes)
    for (const platform::ModelPrimitive& p : mesh.primitives) {
      if (p.normals.size() != p.positions.size() || p.indices.size() % 3 != 0) std::abort();
      for (std::uint32_t i : p.indices)
        if (i >= p.positions.size()) std::abort();
    }
  return 0;
}
