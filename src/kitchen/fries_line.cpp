/*
 * Takes potatoes through to served fries. A potato is laid on the board, peeled by Peeler, cut
 * when the cutting machine calls OnCuttingObject, carried as Fries to the bowl, fried in the
 * basket and then emptied onto the serving plate. Objects find one another through FriesRecipe and
 * the single-instance references, and the stations wait on state left by earlier ones:
 * isPtatoPeeled, isBowlPlaced, fryeState, filledWithFries and servingPlate. Timed work runs in
 * routines that switch colliders off or on to control when a thing can be touched, and the
 * ResetPosition methods ready the tools and vessels for the next round.
 */
#include "kitchen/fries_line.h"

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "core/sound_controller.h"
#include "kitchen/cutting_board.h"
#include "kitchen/plate.h"
#include "kitchen/recipes.h"
#include "platform/animation/animator.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

namespace game {
namespace {

FriesRecipe* Recipe() { return FriesRecipe::friesRecipe.get(); }


platform::SceneObject* Grandchild(platform::SceneObject* object, int child, int grandchild) {
  platform::SceneObject* c = object ? object->GetChild(child) : nullptr;
  return c ? c->GetChild(grandchild) : nullptr;
}

void SetActive(platform::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

void PlayParticles(const platform::ObjectRef<platform::SceneObject>& holder) {
  if (holder)
    if (auto* particles = holder->GetComponent<platform::ParticleSystem>()) particles->Play();
}

}  // namespace

// ------------------------------------------------------------------------------------ Potato

void Potato::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Potato::OnIntract() {
  if (kitchen::HandsBusy()) return;
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::TakeFromShelf(*this, ItemId, "Place all the kitchen Equipments", false);
    if (!fresh) return;
    if (auto* potato = fresh->GetComponent<Potato>()) {
      potato->SetIndicator(indicator);
      potato->OnIntract();
    }
    return;
  }
  // Once cut, the potato waits for a bowl on the table; it is taken into the hands without
  // releasing or showing a slot.
  if (potatoCutIntoFries) {
    if (!Recipe() || !Recipe()->isBowlPlaced) return;
    kitchen::TakeIntoHands(*this);
    return;
  }
  kitchen::StandardPick(*this, true);
}

// The collider goes off so that a queued potato is out of reach of a touch until it is cut.
void Potato::AdditemCuttingBoard() {
  if (Machines::instance) Machines::instance->AddToWorkList(object());
  kitchen::SetColliderEnabled(object(), false);
}

void Potato::OnCuttingObject() {
  // The machine empties its work list itself once every item is cut.
  kitchen::CutInto(*this, {7.976f, -0.0477f, -18.9265f}, {-178.0f, -270.0f, -178.0f}, 1.3f, true);
  // Clearing both lets the peeler's checks start afresh with the next potato: it asks for one
  // again instead of sending the player to the knife.
  if (Peeler* peeler = Peeler::instacne.get()) {
    peeler->potato.reset();
    peeler->isPtatoPeeled = false;
  }
  if (FriesRecipe* recipe = Recipe(); recipe && recipe->ptato) platform::Destroy(recipe->ptato.get());
}

// ------------------------------------------------------------------------------------ Peeler

void Peeler::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instacne);
}

void Peeler::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (KitchenInventory* inventory = KitchenInventory::kitchenInventory.get()) {
    inventory->PtatoPeeler = object();
    kitchen::SetFirstSlot(*this, inventory->peelerIndicator.get());
  }
}

void Peeler::OnIntract() {
  if (kitchen::HandsBusy() || !isPickableItem) return;
  // The peeler can be taken between two states: a potato must be on record and not yet peeled.
  if (!potato) {
    kitchen::ShowInstruction("Place potato on cutting board");
    return;
  }
  if (isPtatoPeeled) {
    kitchen::ShowInstruction("Use a knife to cut the potato into fries");
    return;
  }
  kitchen::StandardPick(*this, false);
}

void Peeler::ProcessingPeeler() { StartRoutine(cuttingAnimation()); }

platform::Routine Peeler::cuttingAnimation() {
  co_await kitchen::ToolStroke(*this, peelerSound.get());
  // The recipe's potato gets its peeled look after the stroke; the extra second below keeps the
  // peeler in place before it goes home.
  if (FriesRecipe* recipe = Recipe(); recipe && recipe->ptato) {
    recipe->ptato->SetActive(true);
    if (auto* renderer = recipe->ptato->GetComponent<platform::MeshRenderer>(); renderer && recipe->peeledPtatoMaterial)
      renderer->SetMaterial(0, recipe->peeledPtatoMaterial);
  }
  if (peelerSound) peelerSound->Stop();
  co_await platform::Seconds{1.0f};
  ResetPosition();
}

// The position comes from the marker but the rotation is fixed, and the collider that ToolStroke
// switched off comes back on.
void Peeler::ResetPosition() {
  if (peeler) object()->SetPosition(peeler->position());
  object()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
  kitchen::SetColliderEnabled(object(), true);
}

// ------------------------------------------------------------------------------------- Fries

void Fries::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (Recipe()) kitchen::SetFirstSlot(*this, Recipe()->friesIndicator.get());
}

void Fries::ResetIndicatorCuttingBoard() {
  if (!onCuttingBoard) return;
  if (FriesRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->potatoIndicatorOnCuttingBoard));
  onCuttingBoard = false;
}

// Bowl and fryer are both checked before the fries are taken, so a refused touch leaves them on
// the board.
void Fries::OnIntract() {
  if (kitchen::HandsBusy()) return;
  FriesRecipe* recipe = Recipe();
  if (!recipe || !recipe->isBowlPlaced) {
    kitchen::ShowInstruction("Place Bowl on table");
    return;
  }
  if (!Fryer::instance || Fryer::instance->fryeState == FryerState::FryerOFF) {
    kitchen::ShowInstruction("Fryer must be on");
    return;
  }
  if (!isPickableItem) return;
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->potatoIndicatorOnCuttingBoard);
  // Clears the board slot the potato left behind, unless something else has been laid there since.
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  kitchen::ReleaseAndShowTarget(*this, false);
}

// ------------------------------------------------------------------------------------- Fryer

void Fryer::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Fryer::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  fryeState = FryerState::FryerOFF;
}

// Works in one direction: a touch while the fryer is on does nothing, and OnEnable sets FryerOFF
// on the first enable.
void Fryer::OnIntract() {
  if (fryeState != FryerState::FryerOFF) return;
  fryeState = FryerState::FryerON;
  if (pickObjectSound && SoundController::instance) SoundController::instance->OnInteractWithObjects(pickObjectSound);
  if (auto* renderer = object()->GetComponent<platform::MeshRenderer>(); renderer && !renderer->materials.empty())
    if (platform::Material* first = renderer->InstanceMaterial(0)) first->EnableKeyword("_EMISSION");
  PlayParticles(smokeParticalSystem);
}

// -------------------------------------------------------------------------------------- Bowl

void Bowl::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, bowl);
}

void Bowl::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  FriesRecipe* recipe = Recipe();
  // A new bowl takes over the slots of the bowl already on the recipe before replacing it there.
  // Copying stops at the shorter list: with three slots of its own and two on the other, entries 0
  // and 1 are replaced and 2 is kept.
  if (recipe && recipe->bowl && recipe->bowl.get() != object())
    if (const auto* authored = recipe->bowl->GetComponent<Bowl>())
      for (std::size_t i = 0; i < indicator.size() && i < authored->indicator.size(); ++i)
        indicator[i] = authored->indicator[i];
  if (recipe) recipe->bowl = object();
  startPosition = object()->position();
  startRotation = object()->rotation();
  if (platform::SceneObject* child = object()->GetChild(0)) childRotation = child->localRotation();
  currentIndicator = 0;
}

void Bowl::OnIntract() {
  if (!kitchen::KitchenComplete()) {
    kitchen::ShowInstruction("Place all the Kitchen Equipments");
    return;
  }
  if (kitchen::HandsBusy()) return;
  kitchen::TakeIntoHands(*this);
  if (currentState == BowlState::FilledWithFries)
    PlaceIntoFrier();
  else
    PickUp();
  if (indicator.empty()) return;
  // The fryer slot stays hidden while the basket still holds the previous portion.
  if (currentIndicator == 1 && Basket::basket && Basket::basket->filledWithFries) return;
  kitchen::ReleaseAndShowTarget(*this, false);
}

// The frying routine belongs to the basket but is started on the bowl; with no basket nothing is
// fried.
void Bowl::PlaceIntoFrier() {
  if (Basket* fryerBasket = Basket::basket.get()) StartRoutine(fryerBasket->FryFries());
  object()->SetActive(true);
}

// Goes further than SetIndicatorList: occupied slots are cleared too, and the slots end up hidden
// until a pick shows its target.
void Bowl::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  indicator.assign(slots.begin(), slots.end());
  for (const auto& ref : indicator) {
    Indicator* slot = kitchen::SlotOf(ref);
    if (!slot) continue;
    kitchen::SetRendererEnabled(slot->object(), true);
    kitchen::SetColliderEnabled(slot->object(), true);
    slot->isOccupied = false;
    slot->placedItem.reset();
    slot->object()->SetActive(false);
  }
}

void Bowl::ResetPosition() {
  // Passes a copy, as SetIndicator overwrites the list it would otherwise be reading.
  SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
  if (bowlPosition) object()->SetPositionAndRotation(bowlPosition->position(), bowlPosition->rotation());
  if (platform::SceneObject* child = object()->GetChild(0)) child->SetLocalRotation(childRotation);
  isPlacedRight = false;
  // Target 0 starts the bowl's round again; fries_Indicator moves it on to 1 once the fries are
  // in.
  currentIndicator = 0;
}

// ------------------------------------------------------------------------------------ Basket

void Basket::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, basket);
  // Kept for ResetPosition, which puts this scale back.
  if (platform::SceneObject* child = object()->GetChild(0)) childLoaclScale = child->localScale();
  // Nothing to take out until a portion has been fried.
  kitchen::SetColliderEnabled(object(), false);
}

void Basket::Start() {
  if (KitchenInventory* inventory = KitchenInventory::kitchenInventory.get())
    kitchen::SetFirstSlot(*this, inventory->fryerBasketIndicator.get());
  if (FriesRecipe* recipe = Recipe()) recipe->fryerBasket = object();
}

void Basket::StartCooking() { StartRoutine(FryFries()); }

// The collider, off since Awake or the last ResetPosition, comes on when fryingTime has passed,
// together with the swap of the two grandchildren, so the basket cannot be taken out early.
platform::Routine Basket::FryFries() {
  GameManager::CallAnalyticsEvent("Fry_Fries");
  if (fryerSound && kitchen::SoundOn()) fryerSound->Play();
  co_await platform::Seconds{fryingTime};
  SetActive(Grandchild(object(), 0, 0), false);
  SetActive(Grandchild(object(), 0, 1), true);
  kitchen::SetColliderEnabled(object(), true);
  if (fryerSound) fryerSound->Stop();
}

void Basket::OnIntract() {
  if (kitchen::HandsBusy() || !isPickableItem) return;
  const FriesRecipe* recipe = Recipe();
  if (!recipe || !recipe->servingPlate) {
    kitchen::ShowInstruction("place the Plate for Serving");
    return;
  }
  if (!filledWithFries) return;
  kitchen::StandardPick(*this, false);
}

void Basket::ProcessingBasket() {
  kitchen::SetColliderEnabled(object(), false);
  StartRoutine(cuttingAnimation());
}

// About four and a half seconds in all: 0.5 before the animation, 3 for it, and 1 more before the
// basket goes home. The plate is filled and marked ready at the 3.5-second point.
platform::Routine Basket::cuttingAnimation() {
  kitchen::SetColliderEnabled(object(), false);
  co_await platform::Seconds{0.5f};
  kitchen::SetAnimatorEnabled(object(), true);
  co_await platform::Seconds{3.0f};
  kitchen::SetAnimatorEnabled(object(), false);
  // Unlike ToolStroke, this also hides the slot, with renderer and collider already on for its
  // next showing.
  if (Indicator* slot = kitchen::ItemSlot(*this, currentIndicator)) {
    slot->ResetIndicator(object());
    kitchen::SetColliderEnabled(slot->object(), true);
    kitchen::SetRendererEnabled(slot->object(), true);
    slot->object()->SetActive(false);
  }
  FriesRecipe* recipe = Recipe();
  if (recipe && recipe->servingPlate) {
    platform::SceneObject* plate = recipe->servingPlate.get();
    SetActive(plate->GetChild(0), true);
    kitchen::SetColliderEnabled(plate, true);
    if (auto* served = plate->GetComponent<Plate>()) served->readForServing = true;
  }
  co_await platform::Seconds{1.0f};
  // Letting go of the plate here means the next portion needs a new one, since OnIntract refuses
  // while servingPlate is empty.
  if (recipe) recipe->servingPlate.reset();
  ResetPosition();
}

void Basket::ResetPosition() {
  const Fryer* fryer = Fryer::instance.get();
  platform::SceneObject* home = fryer ? fryer->fryerBasket.get() : nullptr;
  if (home) {
    // The parent is set first, because the local scale that follows is relative to it.
    object()->SetParent(home->parent(), true);
    object()->SetPositionAndRotation(home->position(), home->rotation());
    object()->SetLocalScale(home->localScale());
    if (platform::SceneObject* child = object()->GetChild(0)) {
      child->SetLocalScale(childLoaclScale);
      child->SetRotation(home->rotation());
    }
  }
  // Hides what FryFries showed and closes the basket again until the next portion is fried.
  SetActive(Grandchild(object(), 0, 1), false);
  kitchen::SetColliderEnabled(object(), false);
  filledWithFries = false;
}

}  // namespace game
