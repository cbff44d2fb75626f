/*
 * Tells the component registry which kitchen types exist, which base each builds on, and which
 * members and delayed calls can be reached by name. RegisterKitchenComponents is the single entry
 * and runs the steps in order: state names, recipes, food items, stations and tools, then slots.
 * Each entry pairs a string with a type or member pointer. The compiler checks the pointer but not
 * the string, so a C++ member can be renamed freely as long as its string stays the same.
 */
#include "kitchen/kitchen_components.h"

#include "kitchen/basket.h"
#include "kitchen/basket_indicator.h"
#include "kitchen/beef.h"
#include "kitchen/beef_indicator.h"
#include "kitchen/bowl.h"
#include "kitchen/bowl_indicator.h"
#include "kitchen/bun_indicator.h"
#include "kitchen/burger.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cheese.h"
#include "kitchen/cheese_indicator.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries.h"
#include "kitchen/fries_indicator.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/fryer.h"
#include "kitchen/knife.h"
#include "kitchen/knife_indicator.h"
#include "kitchen/machines.h"
#include "kitchen/onion.h"
#include "kitchen/onion_indicator.h"
#include "kitchen/peeler.h"
#include "kitchen/peeler_indicator.h"
#include "kitchen/plate.h"
#include "kitchen/plate_indicator.h"
#include "kitchen/potato.h"
#include "kitchen/potato_indicator.h"
#include "kitchen/stove.h"
#include "kitchen/tomato.h"
#include "kitchen/tomatoindicator.h"
#include "kitchen/tray.h"
#include "kitchen/tray_idicator.h"
#include "platform/scene/registry.h"

namespace game {
namespace {

// The names that scene files and saves use for the kitchen's states.
void RegisterKitchenEnums() {
  // The strings are tied to the enumerators and not to their numbers. FryerON is 0 and FryerOFF is
  // 1, so code that reads the raw number must not take 0 for off.
  platform::RegisterEnumNames<StoveState>({{"StoveON", StoveState::StoveON}, {"StoveOFF", StoveState::StoveOFF}});
  platform::RegisterEnumNames<FryerState>({{"FryerON", FryerState::FryerON}, {"FryerOFF", FryerState::FryerOFF}});
  platform::RegisterEnumNames<BowlState>({{"Empty", BowlState::Empty}, {"FilledWithFries", BowlState::FilledWithFries}});
  // The spelling of each string is part of the file format. Writing "ChoppedOnion" in place of
  // "ChopedOnion" would leave files that hold the present name without a match. A new plate state
  // needs its own pair here before it can be written by name.
  platform::RegisterEnumNames<BurgerPlateState>({{"Empty", BurgerPlateState::Empty},
                                                 {"Burger", BurgerPlateState::Burger},
                                                 {"CookedBeefCutlet", BurgerPlateState::CookedBeefCutlet},
                                                 {"ChopedOnion", BurgerPlateState::ChopedOnion},
                                                 {"ChopedTomato", BurgerPlateState::ChopedTomato},
                                                 {"CheeseSlice", BurgerPlateState::CheeseSlice}});
}

// The two recipes hold the lines' scene references and progress.
void RegisterRecipes(platform::ComponentRegistry& registry) {
  // No base is named, unlike for the items further down, so this chain lists all that is
  // registered for the recipe. Keys must match letter for letter, as with the double b in
  // `bunIndicatorOnCuttingbboard`. `warmBurgerBun` and `warmBurgerBunPrefab` are two separate
  // entries, and mixing up their pointers could go unnoticed by the compiler if both members have
  // the same type.
  registry.Register<BurgerRecipe>("BurgerRecipe")
      .Field("onion", &BurgerRecipe::onion)
      .Field("tomato", &BurgerRecipe::tomato)
      .Field("cookedBeefCutlet", &BurgerRecipe::cookedBeefCutlet)
      .Field("unCookedBeefCutlet", &BurgerRecipe::unCookedBeefCutlet)
      .Field("warmBurgerBun", &BurgerRecipe::warmBurgerBun)
      .Field("warmBurgerBunPrefab", &BurgerRecipe::warmBurgerBunPrefab)
      .Field("onionIndicator", &BurgerRecipe::onionIndicator)
      .Field("tomatoIndicator", &BurgerRecipe::tomatoIndicator)
      .Field("placeBurgerOnStoveIndicator", &BurgerRecipe::placeBurgerOnStoveIndicator)
      .Field("uncookedBeefIndicatorStove", &BurgerRecipe::uncookedBeefIndicatorStove)
      .Field("bunIndicatorOnCuttingbboard", &BurgerRecipe::bunIndicatorOnCuttingbboard)
      .Field("beefPlacingBunIndicator", &BurgerRecipe::beefPlacingBunIndicator)
      .Field("burgerPlacingIndicator", &BurgerRecipe::burgerPlacingIndicator)
      .Field("chopedOnionIndicator", &BurgerRecipe::chopedOnionIndicator)
      .Field("chopedTomatoIndicator", &BurgerRecipe::chopedTomatoIndicator)
      .Field("cheeseIndicatorOnBurger", &BurgerRecipe::cheeseIndicatorOnBurger)
      .Field("servingPlateIndicator", &BurgerRecipe::servingPlateIndicator)
      .Field("servingPlate", &BurgerRecipe::servingPlate)
      .Field("warmBurgerMaterial", &BurgerRecipe::warmBurgerMaterial)
      .Field("isBeefCutletCooked", &BurgerRecipe::isBeefCutletCooked)
      .Field("burgerIngredients", &BurgerRecipe::burgerIngredients)
      .Field("totalIngredients", &BurgerRecipe::totalIngredients);
  // Some keys here also occur in other types: `fryerBasket` is a field of Fryer as well, and
  // `servingPlate` of BurgerRecipe. They do not clash, because each key belongs to the type it is
  // registered under.
  registry.Register<FriesRecipe>("FriesRecipe")
      .Field("isBowlPlaced", &FriesRecipe::isBowlPlaced)
      .Field("bowl", &FriesRecipe::bowl)
      .Field("plate", &FriesRecipe::plate)
      .Field("ptato", &FriesRecipe::ptato)
      .Field("friesIndicator", &FriesRecipe::friesIndicator)
      .Field("fryerBasket", &FriesRecipe::fryerBasket)
      .Field("servingPlate", &FriesRecipe::servingPlate)
      .Field("peeledPtatoMaterial", &FriesRecipe::peeledPtatoMaterial)
      .Field("potatoIndicatorOnCuttingBoard", &FriesRecipe::potatoIndicatorOnCuttingBoard);
}

void RegisterFoodItems(platform::ComponentRegistry& registry) {
  // Registered ahead of the food items, which take over `cutableObject` and `onCuttingBoard` from
  // here. A field added to this entry reaches each type that names CuttingObject as its base,
  // without a change to their entries.
  registry.Register<CuttingObject>("CuttingObject")
      .Inherits<InteractableObjects>()
      .Field("cutableObject", &CuttingObject::cutableObject)
      .Field("onCuttingBoard", &CuttingObject::onCuttingBoard);
  // ItemId and isShelfItem are repeated for each shelf food because the shared base does not hold
  // them. A new shelf food has to list both itself.
  registry.Register<Beef>("Beef")
      .Inherits<CuttingObject>()
      .Field("isCookedbeef", &Beef::isCookedbeef)
      .Field("ItemId", &Beef::ItemId)
      .Field("isShelfItem", &Beef::isShelfItem);
  registry.Register<Burger>("Burger")
      .Inherits<CuttingObject>()
      .Field("isBurgerBunWarm", &Burger::isBurgerBunWarm)
      .Field("ItemId", &Burger::ItemId)
      .Field("isShelfItem", &Burger::isShelfItem)
      .Field("placeOnStove", &Burger::placeOnStove)
      .Field("isBurgerIntoPieces", &Burger::isBurgerIntoPieces);
  // Builds directly on InteractableObjects, so it has no `cutableObject` or `onCuttingBoard`
  // field. It could not be passed to CutInto, which needs a CuttingObject.
  registry.Register<Cheese>("Cheese")
      .Inherits<InteractableObjects>()
      .Field("isCookedbeef", &Cheese::isCookedbeef)
      .Field("ItemId", &Cheese::ItemId)
      .Field("isShelfItem", &Cheese::isShelfItem);
  // Onion and Tomato differ in the key of their progress flag, `onionChoopedIntoPieces` here and
  // `tomatoChooped` below, so an entry cannot be copied from one to the other unchanged.
  registry.Register<Onion>("Onion")
      .Inherits<CuttingObject>()
      .Field("ItemId", &Onion::ItemId)
      .Field("isShelfItem", &Onion::isShelfItem)
      .Field("onionChoopedIntoPieces", &Onion::onionChoopedIntoPieces);
  registry.Register<Tomato>("Tomato")
      .Inherits<CuttingObject>()
      .Field("ItemId", &Tomato::ItemId)
      .Field("isShelfItem", &Tomato::isShelfItem)
      .Field("tomatoChooped", &Tomato::tomatoChooped);
  registry.Register<Potato>("Potato")
      .Inherits<CuttingObject>()
      .Field("ItemId", &Potato::ItemId)
      .Field("isShelfItem", &Potato::isShelfItem)
      .Field("potatoCutIntoFries", &Potato::potatoCutIntoFries);
  // Adds no fields of its own but still needs the entry, which gives the type its name and the
  // fields of its base. The private first-enable flag is not registered and so begins as false in
  // a fresh object.
  registry.Register<Fries>("Fries").Inherits<CuttingObject>();
}

void RegisterStationsAndTools(platform::ComponentRegistry& registry) {
  // Only the settings are listed, not `stoveState`, which StoveOn reads. A value for it can
  // therefore not be set through this registration.
  registry.Register<Stove>("Stove")
      .Inherits<InteractableObjects>()
      .Field("cookingTime", &Stove::cookingTime)
      .Field("stoveBurnColor", &Stove::stoveBurnColor)
      .Field("stoveSound", &Stove::stoveSound);
  registry.Register<Machines>("Machines").Inherits<InteractableObjects>();
  // The type is named `knife` and its field `Knife`. The two differ only in the first letter, so
  // case matters in both strings.
  registry.Register<knife>("knife")
      .Inherits<InteractableObjects>()
      .Field("Knife", &knife::Knife)
      .Field("knifeCuttingSound", &knife::knifeCuttingSound);
  registry.Register<Peeler>("Peeler")
      .Inherits<InteractableObjects>()
      .Field("peeler", &Peeler::peeler)
      .Field("peelerSound", &Peeler::peelerSound);
  // `fryeState` is left out on purpose of the lifecycle: Fryer::OnEnable sets it to off on the
  // first enable, so a registered value would be overwritten there.
  registry.Register<Fryer>("Fryer")
      .Inherits<InteractableObjects>()
      .Field("smokeParticalSystem", &Fryer::smokeParticalSystem)
      .Field("fryerBasket", &Fryer::fryerBasket)
      .Field("oilSound", &Fryer::oilSound);
  // Here the state itself is a field. Its type is BowlState, whose names "Empty" and
  // "FilledWithFries" are registered in the first step.
  registry.Register<Bowl>("Bowl")
      .Inherits<InteractableObjects>()
      .Field("currentState", &Bowl::currentState)
      .Field("bowlPosition", &Bowl::bowlPosition);
  registry.Register<Basket>("Basket")
      .Inherits<InteractableObjects>()
      .Field("fryingTime", &Basket::fryingTime)
      .Field("fryerSound", &Basket::fryerSound);
  // Besides its fields the plate registers an operation. The string "WaitForScaleSet" is what a
  // delayed call has to pass, so renaming it means changing those calls too; the compiler would
  // not point them out.
  registry.Register<Plate>("Plate")
      .Inherits<InteractableObjects>()
      .Field("isBurgerPlate", &Plate::isBurgerPlate)
      .Field("isFriesPlate", &Plate::isFriesPlate)
      .Field("platePosition", &Plate::platePosition)
      .Field("deliverdOrderID", &Plate::deliverdOrderID)
      .Field("readyDish", &Plate::readyDish)
      .Field("readySound", &Plate::readySound)
      .Method("WaitForScaleSet", &Plate::WaitForScaleSet);
  registry.Register<Tray>("Tray")
      .Inherits<InteractableObjects>()
      .Field("trayPosition", &Tray::trayPosition)
      .Method("WaitFor2Sec", &Tray::WaitFor2Sec);
}

// Most slots have no fields of their own, yet each concrete type needs an entry so that it can be
// found by its name. The strings copy the class names exactly, including mixed forms such as
// `Tomatoindicator`, `fries_Indicator` and `TrayIdicator`.
void RegisterSlots(platform::ComponentRegistry& registry) {
  registry.Register<BeefIndicator>("BeefIndicator").Inherits<Indicator>();
  registry.Register<BunIndicator>("BunIndicator").Inherits<Indicator>();
  registry.Register<CheeseIndicator>("CheeseIndicator").Inherits<Indicator>();
  // One class serves two kinds of onion slot, told apart by this flag, so the flag has to be
  // settable for each slot separately.
  registry.Register<OnionIndicator>("OnionIndicator")
      .Inherits<Indicator>()
      .Field("isChopedIndicator", &OnionIndicator::isChopedIndicator);
  registry.Register<Tomatoindicator>("Tomatoindicator").Inherits<Indicator>();
  registry.Register<Potato_Indicator>("Potato_Indicator").Inherits<Indicator>();
  registry.Register<PeelerIndicator>("PeelerIndicator").Inherits<Indicator>();
  registry.Register<Knife_Indicator>("Knife_Indicator").Inherits<Indicator>();
  registry.Register<fries_Indicator>("fries_Indicator").Inherits<Indicator>();
  registry.Register<Basket_Indicator>("Basket_Indicator").Inherits<Indicator>();
  // BowlProcess is registered as a method because it is called by name after a delay; a slot
  // without such a call needs only its base.
  registry.Register<Bowl_Indicator>("Bowl_Indicator").Inherits<Indicator>().Method("BowlProcess", &Bowl_Indicator::BowlProcess);
  registry.Register<Plate_Indicator>("Plate_Indicator")
      .Inherits<Indicator>()
      .Field("isPlaceOnTrayIndicator", &Plate_Indicator::isPlaceOnTrayIndicator)
      .Method("Wait", &Plate_Indicator::Wait);
  registry.Register<TrayIdicator>("TrayIdicator").Inherits<Indicator>();
}

}  // namespace

// A type takes its base's fields when it is registered, so a base comes before the types built on
// it (CuttingObject before the food items). The steps keep the order the registry has always seen.
void RegisterKitchenComponents(platform::ComponentRegistry& registry) {
  // The state names come first, so they are known before Bowl's `currentState` is registered.
  // InteractableObjects and Indicator are bases of the types below but are not registered in these
  // steps, so the caller must have registered both before calling this function.
  RegisterKitchenEnums();
  RegisterRecipes(registry);
  RegisterFoodItems(registry);
  RegisterStationsAndTools(registry);
  RegisterSlots(registry);
}

}  // namespace game
