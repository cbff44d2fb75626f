/*
 * Defines how the kitchen's slots react when the player touches them with an item in hand. A touch
 * normally runs HeldFor to check the item, OnOccupyIndicator to take it over, and LayDown to
 * release it from the hands; colliders that must stay off are switched off after that. Burger
 * parts end as layers on the current plate, mostly through AddLayer. Fries pass from potato and
 * peeler to the bowl and the fryer basket. The slots share their progress through BurgerRecipe,
 * FriesRecipe and Machines.
 */
#include "kitchen/station_slots.h"

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "kitchen/cutting_board.h"
#include "kitchen/fries_line.h"
#include "kitchen/plate.h"
#include "kitchen/recipes.h"
#include "kitchen/stove.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"

namespace game {
namespace kitchen {

// Returns the held item only if this slot is its current target, so a touch on another slot does
// nothing.
InteractableObjects* HeldFor(const Indicator& slot) {
  const GameController* controller = GameController::instance.get();
  platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
  auto* item = held ? held->GetComponent<InteractableObjects>() : nullptr;
  if (!item) return nullptr;
  const int target = item->currentIndicator;
  // An item with two slots accepts targets 0 and 1; -1 or 2 gives null instead of reading outside
  // the list.
  if (target < 0 || target >= static_cast<int>(item->indicator.size())) return nullptr;
  return item->indicator[static_cast<std::size_t>(target)].get() == slot.object() ? item : nullptr;
}

void LayDown(InteractableObjects& item) {
  item.PlaceItem();
  // A slot may already have used the item up, as CheeseIndicator does. The object is still
  // reachable then, and picking is switched back on here so that the hands are free for the next
  // item.
  if (item.object()->destroyPending())
    if (GameController* controller = GameController::instance.get()) controller->CanPickItem(true);
}

// Clears the slot's own record only; its visibility and collider stay as they are.
void FreeSlot(Indicator& slot) {
  slot.isOccupied = false;
  slot.placedItem.reset();
}

}  // namespace kitchen

namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

// Shows a layer on the plate being filled, records it and lets the recipe check for the last one.
void AddLayer(int child, BurgerPlateState state, int itemId) {
  // The child index and the state use different numbers: the tomato is added with child 3 but
  // stored as ChopedTomato, which is 4.
  BurgerRecipe* recipe = Recipe();
  if (!recipe) return;
  Plate* plate = recipe->CurrentPlate();
  if (plate) {
    kitchen::SetChildActive(plate->object(), child, true);
    plate->burgerPlateState = state;
  }
  // Recorded before the check below, so that the check can count this layer, and recorded even
  // when there is no current plate.
  recipe->burgerIngredients.push_back(itemId);
  recipe->AllIngredientPlaced();
}

}  // namespace

// ----------------------------------------------------------------------------- BeefIndicator

void BeefIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  // LayDown may switch the collider on again, so it goes off last.
  kitchen::SetColliderEnabled(held->object(), false);
}

void BeefIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* patty = _placedItem ? _placedItem->GetComponent<Beef>() : nullptr;
  if (!patty) return;
  // A raw patty stays in the slot and starts the stove; a cooked one falls through and becomes a
  // layer.
  if (!patty->isCookedbeef) {
    kitchen::SetColliderEnabled(_placedItem, false);
    if (Stove::instance) Stove::instance->StartBeefCooking();
    return;
  }
  AddLayer(2, BurgerPlateState::CookedBeefCutlet, patty->ItemId);
  kitchen::SetColliderEnabled(_placedItem, false);
  // The patty is about to be destroyed, so its first slot is freed here rather than left occupied
  // by a vanished item.
  if (Indicator* first = kitchen::ItemSlot(*patty, 0)) kitchen::FreeSlot(*first);
  platform::Destroy(_placedItem);
}

// ------------------------------------------------------------------------------ BunIndicator

void BunIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bun = held->object();
  kitchen::SetColliderEnabled(bun, false);
  OnOccupyIndicator(bun);
  // A useable bun still has to be cut, so it joins the machine's work list; others go on without
  // it.
  if (held->isUseableItem) {
    if (BurgerRecipe* recipe = Recipe()) recipe->DisableBurgerBunCollider();
    if (Machines::instance) Machines::instance->AddToWorkList(bun);
  }
  kitchen::SetColliderEnabled(bun, false);
  kitchen::LayDown(*held);
  // Placing switches every collider of the item back on; the bun must lie here unpickable.
  kitchen::SetColliderEnabled(bun, false);
}

void BunIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* bun = _placedItem ? _placedItem->GetComponent<Burger>() : nullptr;
  BurgerRecipe* recipe = Recipe();
  if (!bun || !recipe) return;
  // Tested before isBurgerIntoPieces, because the branch below sets the warm flag without clearing
  // the other. A bun that has been on the stove can carry both, and must now become a layer
  // instead of being warmed again.
  if (bun->isBurgerBunWarm) {
    Plate* plate = recipe->CurrentPlate();
    // The bun model appears only once the recipe has a cooked patty; the ingredient is counted
    // either way.
    if (plate && recipe->cookedBeefCutlet) kitchen::SetChildActive(plate->object(), 1, true);
    recipe->burgerIngredients.push_back(bun->ItemId);
    recipe->AllIngredientPlaced();
    if (plate) plate->burgerPlateState = BurgerPlateState::Burger;
    platform::Destroy(_placedItem);
  } else if (bun->isBurgerIntoPieces) {
    kitchen::SetColliderEnabled(_placedItem, false);
    // Lets the recipe find the bun while it lies on the stove.
    recipe->warmBurgerBun = _placedItem;
    // Unpickable until warming switches the collider back on.
    bun->isBurgerBunWarm = true;
    bun->placeOnStove = true;
    if (Stove::instance) Stove::instance->StartBurgerWarm();
  }
}

// --------------------------------------------------------------------------- CheeseIndicator

void CheeseIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
}

// Cheese needs no preparation, so a slice becomes a layer at once and the object is destroyed; the
// plate's own cheese model, child 5, takes its place.
void CheeseIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* cheese = _placedItem ? _placedItem->GetComponent<Cheese>() : nullptr;
  if (!cheese) return;
  kitchen::SetColliderEnabled(_placedItem, false);
  AddLayer(5, BurgerPlateState::CheeseSlice, cheese->ItemId);
  platform::Destroy(_placedItem);
}

// ---------------------------------------------------------------------------- OnionIndicator

void OnionIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  // Queues a whole onion on the board; the machine cuts its list only with the knife in place.
  if (held->isUseableItem && Machines::instance) Machines::instance->AddToWorkList(held->object());
  if (BurgerRecipe* recipe = Recipe()) recipe->onion = held->object();
  // Kept in a local because the same object is needed again after it has been laid down.
  platform::SceneObject* onion = held->object();
  OnOccupyIndicator(onion);
  kitchen::LayDown(*held);
  kitchen::SetColliderEnabled(onion, false);
}

void OnionIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* onion = _placedItem ? _placedItem->GetComponent<Onion>() : nullptr;
  if (!onion) return;
  BurgerRecipe* recipe = Recipe();
  if (isChopedIndicator) {
    kitchen::FreeSlot(*this);
    kitchen::SetColliderEnabled(object(), true);
    if (recipe && recipe->CurrentPlate()) kitchen::SetChildActive(recipe->CurrentPlate()->object(), 4, true);
    platform::Destroy(_placedItem);
  }
  // A whole onion skips this and stays in the slot until it is cut.
  if (onion->onionChoopedIntoPieces) {
    kitchen::SetColliderEnabled(_placedItem, false);
    AddLayer(4, BurgerPlateState::ChopedOnion, onion->ItemId);
    platform::Destroy(_placedItem);
  }
}

// --------------------------------------------------------------------------- Tomatoindicator

void Tomatoindicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  if (held->isUseableItem && Machines::instance) Machines::instance->AddToWorkList(held->object());
  if (BurgerRecipe* recipe = Recipe()) recipe->tomato = held->object();
  platform::SceneObject* tomato = held->object();
  OnOccupyIndicator(tomato);
  kitchen::LayDown(*held);
  kitchen::SetColliderEnabled(tomato, false);
}

void Tomatoindicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* tomato = _placedItem ? _placedItem->GetComponent<Tomato>() : nullptr;
  // A whole tomato stops here and stays on the board; only a chopped one is turned into a layer.
  if (!tomato || !tomato->tomatoChooped) return;
  kitchen::SetColliderEnabled(_placedItem, false);
  AddLayer(3, BurgerPlateState::ChopedTomato, tomato->ItemId);
  platform::Destroy(_placedItem);
}

// -------------------------------------------------------------------------- Potato_Indicator

void Potato_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  // This is the slot's own number, not the held item's target; only slot 0 announces the potato.
  if (currentIndicator == 0) {
    if (recipe) recipe->ptato = held->object();
    const KitchenInventory* inventory = KitchenInventory::kitchenInventory.get();
    Peeler* peeler = inventory && inventory->PtatoPeeler ? inventory->PtatoPeeler->GetComponent<Peeler>() : nullptr;
    if (peeler) {
      // Opens the peeler's target on the potato, so the tool has somewhere to be laid.
      if (Indicator* peelerSlot = kitchen::ItemSlot(*peeler, 0)) peelerSlot->EnableIndicator();
      // Peeler::OnIntract refuses to be picked up until this is set.
      peeler->potato = held->object();
    }
  }
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  if (recipe && recipe->ptato) kitchen::SetColliderEnabled(recipe->ptato.get(), false);
}

// --------------------------------------------------------------------------- PeelerIndicator

void PeelerIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  const GameController* controller = GameController::instance.get();
  platform::SceneObject* peeler = held->object();
  if (!controller || !controller->friesOrder) {
    // Nothing to peel for yet. The peeler is put down where the player can take it again: with
    // its collider off it would be lost for the rest of the day, and the slot's ghost would
    // stand in front of it.
    kitchen::LayDown(*held);
    object()->SetActive(false);
    return;
  }
  // Set at once rather than after the stroke, so a touch on the peeler now leads to the knife
  // hint.
  if (Peeler* tool = peeler->GetComponent<Peeler>()) tool->isPtatoPeeled = true;
  const FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  // The potato is queued for cutting here, while the peeling animation has yet to run.
  if (recipe && recipe->ptato)
    if (auto* potato = recipe->ptato->GetComponent<Potato>()) potato->AdditemCuttingBoard();
  OnOccupyIndicator(peeler);
  // Has to follow OnOccupyIndicator, because ProcessItem works on placedItem.
  ProcessItem();
  kitchen::LayDown(*held);
  // Stays off until the peeling routine ends in Peeler::ResetPosition, which makes the tool
  // pickable again.
  kitchen::SetColliderEnabled(peeler, false);
}

void PeelerIndicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* peeler = placedItem->GetComponent<Peeler>()) peeler->ProcessingPeeler();
}

// --------------------------------------------------------------------------- Knife_Indicator

void Knife_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  if (Machines* machine = Machines::instance.get()) {
    // The machine needs this flag to cut. The knife is handed over as well, since the slot frees
    // itself and keeps no record of it.
    machine->isKnifePlaced = true;
    machine->knife = held->object();
  }
  kitchen::LayDown(*held);
}

void Knife_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  // Renderer and collider are restored before the slot is hidden, so it is ready to show and touch
  // when it is activated again.
  kitchen::SetRendererEnabled(object(), true);
  kitchen::SetColliderEnabled(object(), true);
  object()->SetActive(false);
  kitchen::FreeSlot(*this);
}

void Knife_Indicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* blade = placedItem->GetComponent<knife>()) blade->ProcessingKnife();
}

// --------------------------------------------------------------------------- fries_Indicator

void fries_Indicator::OnIntract() {
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  // Fries go into the bowl, so without one in place the touch is ignored and they stay in the
  // hands.
  if (!recipe || !recipe->isBowlPlaced) return;
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bowl = recipe->bowl.get();
  // Switches on the fries model inside the bowl; BowlProcess switches the same object off after
  // pouring.
  if (bowl)
    if (platform::SceneObject* holder = bowl->GetChild(0)) kitchen::SetChildActive(holder, 0, true);
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  if (bowl) {
    kitchen::SetColliderEnabled(bowl, true);
    // The bowl's target moves from slot 0 to slot 1, so HeldFor now accepts it at its second slot,
    // where it is poured out.
    if (auto* item = bowl->GetComponent<Bowl>()) item->currentIndicator = 1;
  }
  // The next portion has to wait until the bowl is put in place again.
  recipe->isBowlPlaced = false;
}

void fries_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  kitchen::SetRendererEnabled(object(), true);
  kitchen::SetColliderEnabled(object(), true);
  // The fries are destroyed right after this, so the slot must not go on counting them as its
  // item.
  kitchen::FreeSlot(*this);
  platform::Destroy(_placedItem);
}

// -------------------------------------------------------------------------- Basket_Indicator

void Basket_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  // Basket work starts only after the basket has left the hands, and needs the placedItem left by
  // OnOccupyIndicator.
  ProcessItem();
}

void Basket_Indicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* fryerBasket = placedItem->GetComponent<Basket>()) fryerBasket->ProcessingBasket();
}

// ---------------------------------------------------------------------------- Bowl_Indicator

void Bowl_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bowl = held->object();
  // Slot 0 is where the bowl waits for fries; any other number means it is being emptied into the
  // basket.
  if (currentIndicator == 0) {
    if (FriesRecipe* recipe = FriesRecipe::friesRecipe.get()) recipe->isBowlPlaced = true;
    kitchen::SetColliderEnabled(object(), true);
    kitchen::SetRendererEnabled(object(), true);
    OnOccupyIndicator(bowl);
    kitchen::LayDown(*held);
    // The empty bowl cannot be lifted; fries_Indicator switches this back on once it is filled.
    kitchen::SetColliderEnabled(bowl, false);
    return;
  }
  kitchen::SetColliderEnabled(object(), true);
  kitchen::SetRendererEnabled(object(), true);
  if (Basket::basket) Basket::basket->filledWithFries = true;
  OnOccupyIndicator(bowl);
  kitchen::LayDown(*held);
  kitchen::SetAnimatorEnabled(bowl, true);
  // The next target is slot 0 again, which closes the bowl's round of 0, 1, 0.
  held->currentIndicator = 0;
  kitchen::SetColliderEnabled(bowl, false);
  // Leaves the pouring animation two seconds to run; the bowl stays untouchable until BowlProcess.
  Invoke("BowlProcess", 2.0f);
}

void Bowl_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  // Freed straight away, so the slot can take the bowl again for the next portion.
  kitchen::FreeSlot(*this);
}

// Ends the pouring: stops the bowl's animation, offers the fries plate slot, moves the fries from
// bowl to basket by switching models, and starts the cooking.
void Bowl_Indicator::BowlProcess() {
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  if (!recipe) return;
  platform::SceneObject* bowlObject = recipe->bowl.get();
  if (bowlObject)
    if (auto* animator = bowlObject->GetComponent<platform::Animator>()) {
      animator->Rebind();
      animator->SetEnabled(false);
    }
  // Shown only while free: a fries plate may already lie there.
  if (Indicator* plateSlot = kitchen::SlotOf(recipe->plate)) plateSlot->EnableIndicator();
  if (bowlObject) {
    if (platform::SceneObject* holder = bowlObject->GetChild(0)) kitchen::SetChildActive(holder, 0, false);
    if (auto* bowl = bowlObject->GetComponent<Bowl>()) bowl->ResetPosition();
  }
  if (Basket* fryerBasket = Basket::basket.get()) {
    if (platform::SceneObject* holder = fryerBasket->object()->GetChild(0)) kitchen::SetChildActive(holder, 0, true);
    fryerBasket->StartCooking();
  }
  recipe->isBowlPlaced = false;
  // Comes last, after the bowl has been emptied and sent back, so it cannot be picked up halfway
  // through.
  if (bowlObject) kitchen::SetColliderEnabled(bowlObject, true);
}

}  // namespace game
