#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// What the engine knows of one component type: its name in scene files, how to make one, its
// authored fields and the operations that can be called by name after a delay (Invoke).
struct ComponentType {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldEntry<Component>> fields;
  std::vector<std::pair<std::string, std::function<void(Component&)>>> methods;

  const FieldEntry<Component>* FindField(std::string_view field) const;
  const std::function<void(Component&)>* FindMethod(std::string_view method) const;
};

class ComponentRegistry;

// Fluent description of a component type:
//   registry.Register<Customer>("Customer")
//       .Field("speed", &Customer::speed)
//       .Method("StartToPlaceOrder", &Customer::StartToPlaceOrder);
template <class T>
class ComponentTypeBuilder {
 public:
  ComponentTypeBuilder(ComponentRegistry& registry, ComponentType& type) : registry_(registry), type_(type) {}

  template <class V, class C>
    requires std::is_base_of_v<C, T>
  ComponentTypeBuilder& Field(std::string name, V C::*member) {
    type_.fields.push_back(MakeFieldEntry<Component, V>(
        std::move(name), [member](Component& c) -> V& { return static_cast<T&>(c).*member; }));
    return *this;
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  ComponentTypeBuilder& Method(std::string name, void (C::*method)()) {
    type_.methods.emplace_back(std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
    return *this;
  }
  // Takes over the fields and operations of an already registered base type.
  template <class Base>
    requires std::is_base_of_v<Base, T>
  ComponentTypeBuilder& Inherits();

 private:
  ComponentRegistry& registry_;
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  // The process-wide registry, with the engine's own components registered.
  static ComponentRegistry& Shared();

  template <class T>
  ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "registered components must be default-constructible");
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = std::type_index(typeid(T));
    type->create = [] { return std::make_unique<T>(); };
    ComponentType& ref = *type;
    Store(std::move(type));
    return ComponentTypeBuilder<T>(*this, ref);
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }
  template <class T>
  const ComponentType* Find() const {
    return Find(std::type_index(typeid(T)));
  }

 private:
  void Store(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
template <class Base>
  requires std::is_base_of_v<Base, T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Inherits() {
  // The builder's own registry: this also runs while the shared registry is being set up.
  if (const ComponentType* base = registry_.template Find<Base>()) {
    // Base entries cast the component to Base, which is valid for a T.
    type_.fields.insert(type_.fields.begin(), base->fields.begin(), base->fields.end());
    type_.methods.insert(type_.methods.begin(), base->methods.begin(), base->methods.end());
  }
  return *this;
}

// Registers the engine's own components (widgets, looks, physics, ...). Called once by Shared().
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
