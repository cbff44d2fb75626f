/*
 * Lets a component reach its world through the object that owns it. Routines and delayed calls are
 * handed to the World together with the component they belong to; without an owner these requests
 * do nothing, and StartRoutine returns 0.
 */
#include "platform/scene/component.h"

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

// The awoken and started flags are left at false, so a copy does not inherit how far the original
// had got.
Component::Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}

Component::~Component() = default;

// Needs an owner; the methods below check for one first.
World& Component::world() const { return owner_->world(); }

const std::string& Component::name() const {
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Here only the flag changes, as there is no running component to notify.
  if (!owner_ || owner_->isTemplate() || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled)
    owner_->world().EnableComponent(this);
  else
    owner_->world().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_) return 0;
  return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  if (owner_) world().StopRoutine(id);
}
void Component::StopAllRoutines() {
  if (owner_) world().StopAllRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
  if (owner_) world().Invoke(*this, operation, delaySeconds);
}
void Component::CancelInvoke() {
  if (owner_) world().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view operation) {
  // An empty name is how the overload above asks for all calls, so it must not get through from
  // here.
  if (owner_ && !operation.empty()) world().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return owner_ && world().IsInvoking(*this, operation);
}

}  // namespace platform
