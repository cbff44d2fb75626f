#include "persistence/restaurant.h"

#include "persistence/serialization_manager.h"
#include "platform/log/log.h"

namespace game {
namespace {

constexpr const char* kWalls = "Walls";
constexpr const char* kFloors = "Floors";
constexpr const char* kCeilings = "Ceilings";
constexpr const char* kPlacedItems = "PlacedItems";
constexpr const char* kKitchenEquipment = "KitchenEquipment";

// A saved list fitted to the layout it belongs to (the layout may have changed since the save).
RestaurantPlacedItems Fitted(const RestaurantDataMap& map, const char* key, std::size_t count) {
  const RestaurantPlacedItems* saved = map.Find(key);
  if (!saved) {
    platform::log::Warn(std::string("the restaurant save has no \"") + key + "\" list; starting it afresh");
    return RestaurantPlacedItems(static_cast<std::int32_t>(count));
  }
  if (saved->itemIds.size() == count) return *saved;
  platform::log::Warn(std::string("the restaurant save's \"") + key + "\" list has " +
                      std::to_string(saved->itemIds.size()) + " entries for " + std::to_string(count) +
                      " in the restaurant; fitting it");
  RestaurantPlacedItems fitted;
  for (std::size_t i = 0; i < count; ++i) fitted.itemIds.Add(i < saved->itemIds.size() ? saved->itemIds[i] : -1);
  return fitted;
}

}  // namespace

bool Restaurant::isSavedStateLoaded() const {
  return wallIndexes && floorIndexes && ceilingIndexes && placedItemIndexes && placedKitchenEquipments &&
         restaurantProps;
}

void Restaurant::SaveRestaurantData() {
  if (!isSavedStateLoaded()) {
    platform::log::Diag("restaurant not loaded yet; not saved");
    return;
  }
  RestaurantDataMap map;
  map.Add(kWalls, *wallIndexes);
  map.Add(kFloors, *floorIndexes);
  map.Add(kCeilings, *ceilingIndexes);
  map.Add(kPlacedItems, *placedItemIndexes);
  map.Add(kKitchenEquipment, *placedKitchenEquipments);
  SerializationManager::Save(kRestaurantDirectory, kRestaurantDataItem, map);
  SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, *restaurantProps);
  changed_ = false;
}

void Restaurant::SaveIfChanged(double now) {
  if (!changed_ || now - lastSave_ < kSaveInterval) return;
  lastSave_ = now;
  SaveRestaurantData();
}

void Restaurant::LoadRestaurantData() {
  auto map = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
  if (map) {
    wallIndexes = Fitted(*map, kWalls, walls.size());
    floorIndexes = Fitted(*map, kFloors, floors.size());
    ceilingIndexes = Fitted(*map, kCeilings, ceilings.size());
    placedItemIndexes = Fitted(*map, kPlacedItems, placableItems.size());
    placedKitchenEquipments = Fitted(*map, kKitchenEquipment, placableKitchenEquipments.size());
    return;
  }
  wallIndexes = RestaurantPlacedItems(wallCount());
  floorIndexes = RestaurantPlacedItems(floorCount());
  ceilingIndexes = RestaurantPlacedItems(ceilingCount());
  placedItemIndexes = RestaurantPlacedItems(static_cast<std::int32_t>(placableItems.size()));
  placedKitchenEquipments = RestaurantPlacedItems(static_cast<std::int32_t>(placableKitchenEquipments.size()));
}

void Restaurant::OnApplicationPause(bool paused) {
  if (!paused) return;
  platform::log::Diag("save data");
  SaveRestaurantData();
}

void Restaurant::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

std::optional<SavedObject> Restaurant::LoadRestaurantProps() {
  return SerializationManager::Load(kRestaurantDirectory, kRestaurantPropsItem);
}

}  // namespace game
