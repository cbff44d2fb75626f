#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/looks/material.h"
#include "platform/scene/world.h"

namespace platform {

// The world's materials by name: registered by code, or loaded once, on first use, from
// <resources>/materials/<name>.json. A faulty field of a file is reported (file and field) and
// keeps its default; the rest of the material still loads.
class MaterialLibrary : public WorldService {
 public:
  explicit MaterialLibrary(World& world) : world_(world) {}

  static MaterialLibrary& Of(World& world) { return world.EnsureService<MaterialLibrary>(world); }

  // Registers (or replaces) a material under its name.
  std::shared_ptr<Material> Register(Material material);
  // None when there is no such material: one error per name, or the reason in `error` when given.
  std::shared_ptr<Material> Find(std::string_view name, std::string* error = nullptr);
  MaterialRef Ref(std::string_view name) {
    MaterialRef r(Find(name));
    r.name = std::string(name);
    return r;
  }

 private:
  World& world_;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
  std::unordered_map<std::string, bool> reported_;
};

}  // namespace platform
