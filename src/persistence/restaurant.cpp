/*
 * Loads, corrects and writes the saved state of one restaurant. LoadRestaurantData fits the five
 * placement lists to the layout vectors, so the layout has to be in place before it runs.
 * SetAsideUnknownEntries and ClampSavedCounters then correct the loaded state in memory. Nothing
 * here assigns restaurantProps: LoadRestaurantProps only hands back the root record, and until a
 * caller stores the props no save goes through. SaveIfChanged and the pause and focus hooks all
 * end in SaveRestaurantData.
 */
#include "persistence/restaurant.h"

#include <limits>

#include "persistence/serialization_manager.h"
#include "platform/log/log.h"

namespace game {
namespace {

// Keys of the lists inside the saved map, shared by loading and saving. If one were renamed,
// Fitted would not find that list in an existing save and would start it afresh.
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
  const std::string what = std::string("the restaurant save's \"") + key + "\" list has " +
                           std::to_string(saved->itemIds.size()) + " entries for " + std::to_string(count) +
                           " in the restaurant";
  // A restaurant grown since the save (new slots after the old ones) loses nothing: its new places
  // start empty. A shorter one drops what stood beyond its end.
  if (saved->itemIds.size() < count)
    platform::log::Diag(what + "; the new places start empty");
  else
    platform::log::Warn(what + "; the entries past its end are dropped");
  RestaurantPlacedItems fitted;
  // Entries are matched by index alone. A saved [4, 7] becomes [4, 7, -1] for three places and [4]
  // for one.
  for (std::size_t i = 0; i < count; ++i) fitted.itemIds.Add(i < saved->itemIds.size() ? saved->itemIds[i] : -1);
  return fitted;
}

}  // namespace

bool Restaurant::isSavedStateLoaded() const {
  return wallIndexes && floorIndexes && ceilingIndexes && placedItemIndexes && placedKitchenEquipments &&
         restaurantProps;
}

void Restaurant::SaveRestaurantData() {
  // The props count as part of the loaded state, so lists without props are not written either.
  // This return leaves changed_ set, and a pending change is tried again later.
  if (!isSavedStateLoaded()) {
    platform::log::Diag("restaurant not loaded yet; not saved");
    return;
  }
  RestaurantDataMap map;
  // The list is taken by value: the ids set aside are put back only into the copy that goes to the
  // file, while the restaurant's own list keeps -1 and the game goes on treating the place as
  // empty.
  const auto withSetAside = [this](const char* key, RestaurantPlacedItems list) {
    // An entry set aside goes back into the file while its place is still empty; once the place
    // is used, the new entry wins and the old one is forgotten.
    auto found = setAside_.find(key);
    if (found == setAside_.end()) return list;
    for (auto it = found->second.begin(); it != found->second.end();) {
      // With id 57 set aside for index 3, a list holding -1 there is written with 57. If it holds
      // 12, then 12 is written and 57 is forgotten for good, even if the place is emptied later.
      // An index past the end of the list is forgotten too.
      if (it->first < list.itemIds.size() && list.itemIds[it->first] < 0) {
        list.itemIds.Set(it->first, it->second);
        ++it;
      } else {
        it = found->second.erase(it);
      }
    }
    return list;
  };
  map.Add(kWalls, withSetAside(kWalls, *wallIndexes));
  map.Add(kFloors, withSetAside(kFloors, *floorIndexes));
  map.Add(kCeilings, withSetAside(kCeilings, *ceilingIndexes));
  map.Add(kPlacedItems, withSetAside(kPlacedItems, *placedItemIndexes));
  map.Add(kKitchenEquipment, withSetAside(kKitchenEquipment, *placedKitchenEquipments));
  SerializationManager::Save(kRestaurantDirectory, kRestaurantDataItem, map);
  SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, *restaurantProps);
  changed_ = false;
}

// lastSave_ starts at minus the interval, so a change at time 0 is saved at once (0 + 0.25 is not
// below 0.25). Saves made on pause or loss of focus do not move lastSave_.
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
  // No record came back from the file, so each list starts with one empty entry per place in the
  // layout.
  wallIndexes = RestaurantPlacedItems(wallCount());
  floorIndexes = RestaurantPlacedItems(floorCount());
  ceilingIndexes = RestaurantPlacedItems(ceilingCount());
  placedItemIndexes = RestaurantPlacedItems(static_cast<std::int32_t>(placableItems.size()));
  placedKitchenEquipments = RestaurantPlacedItems(static_cast<std::int32_t>(placableKitchenEquipments.size()));
}

// Has to run after LoadRestaurantData, since lists not loaded are skipped. Each run first forgets
// what an earlier one set aside.
void Restaurant::SetAsideUnknownEntries(const KnownEntry& known) {
  setAside_.clear();
  // Pointers to the members, so that emptying an entry below changes the restaurant's own lists.
  const std::pair<const char*, std::optional<RestaurantPlacedItems>*> lists[] = {
      {kWalls, &wallIndexes},
      {kFloors, &floorIndexes},
      {kCeilings, &ceilingIndexes},
      {kPlacedItems, &placedItemIndexes},
      {kKitchenEquipment, &placedKitchenEquipments}};
  for (const auto& [key, list] : lists) {
    if (!*list) continue;
    for (std::size_t i = 0; i < (*list)->itemIds.size(); ++i) {
      const std::int32_t id = (*list)->itemIds[i];
      // Negative entries are empty places and are never put to known.
      if (id < 0 || known(key, i, id)) continue;
      platform::log::Warn(std::string("the restaurant save's \"") + key + "\" entry " + std::to_string(i) +
                          " names item " + std::to_string(id) +
                          ", which the store does not sell; that place counts as empty");
      setAside_[key][i] = id;
      (*list)->itemIds.Set(i, -1);
    }
  }
}

void Restaurant::ClampSavedCounters(std::int32_t trashTotal, std::int32_t stainsTotal) {
  if (!restaurantProps) return;
  const auto clamp = [](std::int32_t& value, std::int32_t total, const char* what) {
    // A negative total means the total is unknown, so only the lower bound applies. With a total
    // of 10, a count of 14 becomes 10 and -2 becomes 0; with a total of -1, 14 stays.
    const std::int32_t low = 0, high = total >= 0 ? total : std::numeric_limits<std::int32_t>::max();
    if (value >= low && value <= high) return;
    const std::int32_t fitted = value < low ? low : high;
    platform::log::Warn(std::string("the restaurant save's ") + what + " count " + std::to_string(value) +
                        " is out of its range; using " + std::to_string(fitted));
    value = fitted;
  };
  clamp(restaurantProps->trashCleanCount, trashTotal, "trash cleared");
  clamp(restaurantProps->stainsCleanCount, stainsTotal, "stains washed");
  // The ids are collected first and removed afterwards, so the stock is not changed while ForEach
  // is walking it.
  std::vector<std::int32_t> empty;
  restaurantProps->groceryItems.ForEach([&](std::int32_t id, std::int32_t count) {
    if (count <= 0) empty.push_back(id);
  });
  for (std::int32_t id : empty) {
    platform::log::Warn("the restaurant save's grocery stock of item " + std::to_string(id) +
                        " is not a positive count; that grocery is out of stock");
    restaurantProps->groceryItems.Remove(id);
  }
}

// Saves whether or not anything is marked as changed, and without waiting for the save interval.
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
