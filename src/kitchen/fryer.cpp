/*
 * Makes the fryer a switch that a touch turns on: OnIntract changes the state and starts the
 * one-time effects, while Update keeps the oil sound in step with that state every frame. The
 * state is the only link between the two.
 */
#include "kitchen/fryer.h"

#include "core/sound_controller.h"
#include "kitchen/cutting_object.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

namespace game {
namespace {

void PlayParticles(const platform::ObjectRef<platform::SceneObject>& holder) {
  if (holder)
    if (auto* particles = holder->GetComponent<platform::ParticleSystem>()) particles->Play();
}

}  // namespace

void Fryer::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Fryer::OnEnable() {
  InteractableObjects::OnEnable();
  // Only the first enable sets the off state, so a fryer that is disabled and enabled again while
  // hot stays on.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  fryeState = FryerState::FryerOFF;
}

void Fryer::Update() {
  InteractableObjects::Update();
  kitchen::KeepLoopPlaying(oilSound.get(), fryeState == FryerState::FryerON);
}

void Fryer::OnIntract() {
  // Further touches while the fryer is on do nothing, so the sound, glow and smoke are started
  // once per switch-on.
  if (fryeState != FryerState::FryerOFF) return;
  fryeState = FryerState::FryerON;
  if (pickObjectSound && SoundController::instance) SoundController::instance->OnInteractWithObjects(pickObjectSound);
  if (auto* renderer = object()->GetComponent<platform::MeshRenderer>(); renderer && !renderer->materials.empty())
    if (platform::Material* first = renderer->InstanceMaterial(0)) first->EnableKeyword("_EMISSION");
  PlayParticles(smokeParticalSystem);
}

}  // namespace game
