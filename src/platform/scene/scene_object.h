#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {

class World;

// Euler angles in degrees, applied Z first, then X, then Y (roll, pitch, yaw), the convention of
// the scene files. +Z is forward, +Y up, +X right.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

// A node of the scene: name, tag, layer, active flag, ordered children and a transform, plus its
// components. Scene objects are created through the World (CreateObject, Instantiate, scene
// files) and destroyed with World::Destroy, effective at the end of the frame.
class SceneObject : public EngineObject {
 public:
  SceneObject(World* world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // Show and hide. Hiding runs OnDisable on the subtree and stops its routines.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Templates (and trees being built) are outside the running scene: no hooks run for them.
  bool isTemplate() const { return detached_; }
  bool destroyPending() const { return destroyPending_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // None (with a diagnostic line) when the index is out of range.
  SceneObject* GetChild(int index) const;
  // Re-parents this object (nullptr: to the scene's roots). With keepWorldPose the world pose is
  // kept and the local one recomputed; otherwise the local pose is kept.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const SceneObject* ancestor) const;  // true for the object itself too
  // Finds a descendant by a path of names ("Panel/Button"); hidden objects included.
  SceneObject* Find(std::string_view path) const;
  // "Root/Child/Leaf" from the top of the tree.
  std::string path() const;

  // Transform.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  // Writing the pose an object already has changes nothing (and keeps every cached pose).
  void SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    TouchPose();
  }
  void SetLocalRotation(const glm::quat& r) {
    const glm::quat n = glm::normalize(r);
    if (n == localRotation_) return;
    localRotation_ = n;
    TouchPose();
  }
  void SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    TouchPose();
  }
  glm::vec3 localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  // Changes whenever the pose in the world may have changed (this object's or an ancestor's
  // local pose, or its parent); equal values mean the same pose.
  std::uint64_t worldPoseVersion() const {
    CurrentWorldPose();
    return worldVersion_;
  }
  // Changes whenever any object's local pose or parent changes: equal values mean no object has
  // moved in between.
  static std::uint64_t poseWrites() { return poseWrites_; }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
  // Turns the object so that its forward axis points at the target.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Rotates by Euler degrees about the local axes.
  void Rotate(const glm::vec3& degrees);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponentPtr(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; hidden objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy_ && !detached_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeHidden);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

 private:
  friend class World;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_ && !detached_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeHidden);
  }
  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool detached_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  // The pose in the world, worked out when asked and kept until this object's local pose, its
  // parent or the parent's own world pose changes: most objects stand still, and the physics,
  // the renderer and the game ask where things are many times a frame.
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const WorldPose& CurrentWorldPose() const;
  // Every change of a local pose or of a parent, anywhere, bumps `poseWrites_`; a pose checked
  // since the last one is still good without a look at the ancestors, which makes asking a
  // resting scene where things are a read of the cache.
  void TouchPose() {
    ++poseRevision_;
    ++poseWrites_;
  }
  static inline std::uint64_t poseWrites_ = 1;
  std::uint64_t poseRevision_ = 0;  // bumped by every change of the local pose
  mutable std::uint64_t checkedAtWrites_ = 0;  // the value of `poseWrites_` at the last full check
  mutable WorldPose worldPose_;
  mutable std::uint64_t worldVersion_ = 0;  // bumped whenever worldPose_ is worked out again
  mutable std::uint64_t seenRevision_ = 0;
  mutable const SceneObject* seenParent_ = nullptr;
  mutable std::uint64_t seenParentVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace platform
