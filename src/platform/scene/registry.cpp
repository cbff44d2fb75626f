/*
 * Looks up component types by name or by C++ type; types_ owns the descriptions and both maps
 * point into them, so pointers handed out survive growth of the list.
 */
#include "platform/scene/registry.h"

namespace platform {

const FieldEntry<Component>* ComponentType::FindField(std::string_view field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

const std::function<void(Component&)>* ComponentType::FindMethod(std::string_view method) const {
  // Later entries (the derived type's) win over inherited ones.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it)
    if (it->first == method) return &it->second;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Shared() {
  // Never deleted, so it stays usable during static destruction. r is passed on directly, since
  // calling Shared() inside this initializer would re-enter it.
  static ComponentRegistry* registry = [] {
    auto* r = new ComponentRegistry();
    RegisterEngineComponents(*r);
    return r;
  }();
  return *registry;
}

void ComponentRegistry::Store(std::unique_ptr<ComponentType> type) {
  ComponentType* raw = type.get();
  // The old name goes first: when a type is registered again under the same name, erasing later
  // would remove the new entry.
  if (auto it = byType_.find(raw->type); it != byType_.end()) byName_.erase(it->second->name);
  byName_[raw->name] = raw;
  byType_[raw->type] = raw;
  types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace platform
