#pragma once

#include <array>
#include <string_view>

#include "core/catalogue.h"
#include "core/game_controller.h"

namespace game {

// When the kitchen may start a dish: from the opening of the day on, or once a customer has
// ordered it.
enum class DishStart { AtOpening, WhenOrdered };

// Every dish the diner serves, one row each: what the rest of the game needs to know of a dish
// besides its stations. A new dish is a new row here, a menu entry (GameManager::menuItems), its
// stations and plate in kitchen/, its plate spot on the serving tray and its recipe panel
// (tools/gen_kitchen.py, tools/gen_diner.py) and its route for the service bot
// (app/runner/dish_routes.cpp); docs/adding-a-station.md walks through them.
struct DishInfo {
  ItemCategory category;
  std::string_view enumName;        // the category's name in scene and resource files
  bool GameController::*orderFlag;  // raised while the kitchen may start the dish
  DishStart start;
  int trayPlateChild;              // the serving tray's child that takes its plate
  std::string_view plateName;      // its plate in the scene
  std::string_view plateSlotPath;  // where the plate waits at the stations
  std::string_view plateSpotName;  // the tray child the plate is put on
};

inline constexpr std::array<DishInfo, 2> kDishes{{
    {ItemCategory::fries, "fries", &GameController::friesOrder, DishStart::AtOpening, 1, "Fries Plate",
     "Restaurant/Kitchen/Stations/Fries Plate Slot", "Fries Plate Spot"},
    {ItemCategory::burger, "burger", &GameController::burgerOrder, DishStart::WhenOrdered, 0, "Burger Plate",
     "Restaurant/Kitchen/Stations/Burger Plate Slot", "Burger Plate Spot"},
}};

// The row of a dish category, or null for a number outside the enumeration.
constexpr const DishInfo* FindDish(ItemCategory category) {
  for (const DishInfo& dish : kDishes)
    if (dish.category == category) return &dish;
  return nullptr;
}

}  // namespace game
