#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

// Base of everything a weak reference can point at (scene objects and components). Each object
// carries a liveness token; references hold it weakly, so they read as empty once the object is
// gone. Objects are deleted only at the end of a frame, so a reference stays valid for the rest of
// the frame in which Destroy was called, as game code expects.
class EngineObject {
 public:
  EngineObject() : life_(std::make_shared<char>(0)) {}
  // A copy is a new object with its own identity.
  EngineObject(const EngineObject&) : EngineObject() {}
  EngineObject& operator=(const EngineObject&) { return *this; }
  virtual ~EngineObject() = default;

  const std::shared_ptr<char>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

// Untyped part of ObjectRef: lets the engine remap references (template instantiation) without
// knowing their element type.
class ObjectRefBase {
 public:
  EngineObject* raw() const { return life_.expired() ? nullptr : ptr_; }
  void AssignRaw(EngineObject* object) {
    ptr_ = object;
    life_ = object ? std::weak_ptr<char>(object->lifeToken()) : std::weak_ptr<char>();
  }
  void reset() { AssignRaw(nullptr); }

 protected:
  EngineObject* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

// A weak handle to a scene object or a component. Reads as empty (nullptr, false) once the target
// has been destroyed.
template <class T>
class ObjectRef : public ObjectRefBase {
 public:
  using element_type = T;

  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* object) { AssignRaw(object); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  ObjectRef(const ObjectRef<U>& other) {
    AssignRaw(static_cast<T*>(other.get()));
  }

  ObjectRef& operator=(T* object) {
    AssignRaw(object);
    return *this;
  }

  T* get() const { return static_cast<T*>(raw()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return raw() != nullptr; }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
  friend bool operator==(const ObjectRef& a, const T* b) { return a.get() == b; }
  friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace platform
