/*
 * Links scene nodes into a tree and works out where each one stands in the world. The stored truth
 * is the local position, rotation and scale; CurrentWorldPose composes world values down the
 * parent chain and caches them per object, and the world setters convert back to local values
 * first. Pose and parent changes bump the counters those caches compare. A linked node is owned by
 * its parent's child list or by one of the world's root lists, so re-parenting moves a unique_ptr.
 * Changes that need hooks are handed to the World, but only for objects that are no longer
 * detached.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace platform {

// The rightmost factor acts first, which gives the Z, X, Y order. For example (0, 90, 0) turns
// forward +Z into +X.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  // Inverse of Y * X * Z: the matrix is R = Ry(y) Rx(x) Rz(z).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  // Within about 0.8 degrees of straight up or down, cos(x) is nearly zero and both atan2 pairs
  // below would be noise. Only yaw and roll combined can be told there, so roll becomes 0 and yaw
  // takes it all: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
  if (sx > 0.9999f || sx < -0.9999f) {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  } else {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings angles into 0..360, so -90 becomes 270. A tiny negative angle can round to exactly
    // 360 here, which the next line turns into 0.
    if (d[i] < 0.0f) d[i] += 360.0f;
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children and components go with their object; the world has already run their hooks.
  children_.clear();
  components_.clear();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warn("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31; kept " +
              std::to_string(layer_));
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A detached object only records the flag; its hierarchy state is settled when the world adopts
  // it.
  if (detached_) return;
  world_->PropagateActive(this, parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    log::Diag("'" + name_ + "' has no child " + std::to_string(index));
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)].get();
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

int SceneObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->rootList(this);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  // Also the answer when the object is in neither list.
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->rootList(this);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
  // The index counts positions after the object was taken out. With A B C D, moving A to 2 leaves
  // B C D and then gives B C A D.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

// The index is larger than any real list, so the clamp turns it into the end.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks the path one name at a time. An empty path yields this object, ".." climbs to the parent
// and gives null above a root, and empty parts from doubled or trailing slashes are skipped.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty() && o) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      o = o->parent_;
      continue;
    }
    const SceneObject* next = nullptr;
    for (const auto& child : o->children_)
      if (child->name_ == part && !child->destroyPending_) {
        // The first live child of that name is taken for good; a later sibling with the same name
        // is not tried if the rest of the path fails.
        next = child.get();
        break;
      }
    o = next;
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    log::Warn("cannot put '" + name_ + "' under its own descendant '" + parent->name_ + "'");
    return;
  }
  // Read before the move, because afterwards these would be computed from the new parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  std::unique_ptr<SceneObject> self = world_->TakeFromParent(this);
  if (!self) return;
  parent_ = parent;
  // TakeFromParent bumps the counters only for an object that had a parent, so a former root
  // relies on this call.
  TouchPose();
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    world_->rootList(this).push_back(std::move(self));
  }
  if (keepWorldPose) {
    SetPositionAndRotation(worldPos, worldRot);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Undoes the per-axis product of CurrentWorldPose: world scale 6 under parent scale 2 gives
    // local 3. An axis the parent scales to zero cannot be divided and keeps the world value.
    SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
  }
  // Comes last, so hooks run by the change of activity see the final parent and pose.
  if (!detached_) world_->PropagateActive(this, parent ? parent->activeInHierarchy_ : true);
}

glm::mat4 SceneObject::localMatrix() const {
  return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(glm::mat4(1.0f), localScale_);
}

// Checks in two stages: nothing moved anywhere since the last check, or else the ancestors are
// refreshed first and this pose is rebuilt only if one of its own inputs changed.
const SceneObject::WorldPose& SceneObject::CurrentWorldPose() const {
  if (checkedAtWrites_ == poseWrites_) return worldPose_;
  std::uint64_t parentVersion = 0;
  if (parent_) {
    parent_->CurrentWorldPose();
    parentVersion = parent_->worldVersion_;
  }
  // Version 0 means never computed. The parent pointer is compared as well, since two different
  // parents can have the same version number.
  if (worldVersion_ == 0 || seenRevision_ != poseRevision_ || seenParent_ != parent_ ||
      seenParentVersion_ != parentVersion) {
    const glm::mat4 local = localMatrix();
    if (parent_) {
      worldPose_.matrix = parent_->worldPose_.matrix * local;
      worldPose_.rotation = parent_->worldPose_.rotation * localRotation_;
      worldPose_.scale = parent_->worldPose_.scale * localScale_;
    } else {
      worldPose_ = {local, localRotation_, localScale_};
    }
    seenRevision_ = poseRevision_;
    seenParent_ = parent_;
    seenParentVersion_ = parentVersion;
    // Tells the children: if the parent goes from version 4 to 5, a child that remembers 4
    // rebuilds its pose.
    ++worldVersion_;
  }
  checkedAtWrites_ = poseWrites_;
  return worldPose_;
}

glm::mat4 SceneObject::localToWorld() const { return CurrentWorldPose().matrix; }

glm::mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 SceneObject::position() const {
  // Uses the parent's pose only, so moving this object does not force its own matrix to be
  // rebuilt.
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->CurrentWorldPose().matrix * glm::vec4(localPosition_, 1.0f));
}

glm::quat SceneObject::rotation() const { return CurrentWorldPose().rotation; }

glm::vec3 SceneObject::lossyScale() const { return CurrentWorldPose().scale; }

void SceneObject::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)) : world);
}

void SceneObject::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left: parent yaw 90
  // and world yaw 120 give local yaw 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void SceneObject::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 SceneObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 SceneObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void SceneObject::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 upHint = worldUp;
  // Looking along the up hint would make the cross product below vanish; +Z replaces it, which
  // suits the default +Y hint.
  if (std::abs(glm::dot(f, glm::normalize(upHint))) > 0.9999f) upHint = glm::vec3(0, 0, 1);
  const glm::vec3 r = glm::normalize(glm::cross(upHint, f));
  const glm::vec3 u = glm::cross(f, r);
  // The matrix columns are where +X, +Y and +Z end up, so forward must be the third.
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void SceneObject::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  SetLocalRotation(localRotation_ * QuatFromEulerDegrees(degrees));
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner and the list entry must be in place before the world is told, because it reads
  // owner_ and may run Awake at once.
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (!detached_) world_->OnComponentAttached(c);
}

// Hands over ownership but leaves the child's parent_ as it was; TakeFromParent clears it.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  return out;
}

}  // namespace platform
