#pragma once

// The records the game keeps in its save files. Field names and order are the save format's:
// they are the member names and member order inside the streams.

#include <cstdint>
#include <string>
#include <variant>

#include "persistence/nrbf/dictionary.h"
#include "persistence/nrbf/list.h"

namespace game {

// The player's profile (pl/pldata.meta). Nested in PlayerData in the stream, hence its stream
// name "PlayerData+PlayerDynamicData".
struct PlayerDynamicData {
  std::int32_t playerCash = 600;
  std::int32_t playerLevel = 0;
  std::string playerName = "PLAYER";
  std::int32_t currentXps = 0;

  std::int32_t PlayerCash() const { return playerCash; }
  void PlayerCash(std::int32_t value) { playerCash = value; }
  std::int32_t PlayerLevel() const { return playerLevel; }
  void PlayerLevel(std::int32_t value) { playerLevel = value; }
  const std::string& PlayerName() const { return playerName; }
  void PlayerName(std::string value) { playerName = std::move(value); }
  std::int32_t CurrentXps() const { return currentXps; }
  void CurrentXps(std::int32_t value) { currentXps = value; }

  friend bool operator==(const PlayerDynamicData&, const PlayerDynamicData&) = default;
};

// Purchase record (Categories/PurchasedItems.meta): category -> sub-category -> item ids in the
// order bought, repeats included.
struct PurchasedItems {
  nrbf::List<std::int32_t> itemIds;
  friend bool operator==(const PurchasedItems&, const PurchasedItems&) = default;
};

struct PurchasedSubCategory {
  nrbf::Dictionary<std::int32_t, PurchasedItems> purcahsedSubCategories;
  friend bool operator==(const PurchasedSubCategory&, const PurchasedSubCategory&) = default;
};

struct PurchasedCategory {
  nrbf::Dictionary<std::int32_t, PurchasedSubCategory> purchasedCategories;
  friend bool operator==(const PurchasedCategory&, const PurchasedCategory&) = default;
};

// One entry per surface or slot of a kind: the item id of its finish or occupant, or -1.
struct RestaurantPlacedItems {
  nrbf::List<std::int32_t> itemIds;

  RestaurantPlacedItems() = default;
  explicit RestaurantPlacedItems(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) itemIds.Add(-1);
  }
  friend bool operator==(const RestaurantPlacedItems&, const RestaurantPlacedItems&) = default;
};

// Cleaning counters and grocery stock (RestaurantData/RestaurantProps.meta).
struct RestaurantDynamicProps {
  std::int32_t trashCleanCount = 0;
  std::int32_t stainsCleanCount = 0;
  nrbf::Dictionary<std::int32_t, std::int32_t> groceryItems;  // grocery item id -> quantity
  friend bool operator==(const RestaurantDynamicProps&, const RestaurantDynamicProps&) = default;
};

// Root of RestaurantData/RestaurantData.meta: "Walls", "Floors", "Ceilings", "PlacedItems",
// "KitchenEquipment".
using RestaurantDataMap = nrbf::Dictionary<std::string, RestaurantPlacedItems>;

// The Career mode's progress (Career/CareerProgress.meta), a file of its own so that the profile
// keeps its format: the days opened so far, so the next day opened is daysPlayed + 1.
struct CareerProgress {
  std::int32_t daysPlayed = 0;
  friend bool operator==(const CareerProgress&, const CareerProgress&) = default;
};

// Whatever a save file can hold at its root. Load hands it back and the caller checks that it is
// the record it expects.
using SavedObject =
    std::variant<PlayerDynamicData, PurchasedCategory, RestaurantDataMap, RestaurantDynamicProps, CareerProgress>;

// Short names of the kinds, as the save tool and messages use them.
const char* SavedObjectKind(const SavedObject& object);

}  // namespace game
