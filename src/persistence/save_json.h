#pragma once

// The save records as plain JSON, for the save tool: what `diner-save dump --record` prints and
// `diner-save write` reads.
//
//   profile           {"playerCash": 600, "playerLevel": 0, "playerName": "PLAYER", "currentXps": 0}
//   purchases         {"purchasedCategories": {"0": {"purcahsedSubCategories": {"2": {"itemIds": [5, 5]}}}}}
//   restaurant-data   {"Walls": {"itemIds": [-1, 2]}, "Floors": ..., "Ceilings": ..., "PlacedItems": ...,
//                      "KitchenEquipment": ...}
//   restaurant-props  {"trashCleanCount": 3, "stainsCleanCount": 1, "groceryItems": {"1": 10}}
//   career-progress   {"daysPlayed": 2}
//
// Map entries keep the order they have in the JSON text. Lists and maps are rebuilt the way the
// game builds them (one add per entry), so their capacities and counters are the game's own.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "persistence/saved_records.h"

namespace game {

inline constexpr const char* kSavedObjectKinds[] = {"profile", "purchases", "restaurant-data", "restaurant-props",
                                                    "career-progress"};

nlohmann::ordered_json RecordToJson(const SavedObject& record);

struct RecordFromJsonResult {
  std::optional<SavedObject> record;
  std::string error;  // names the field that is wrong
};
RecordFromJsonResult RecordFromJson(std::string_view kind, const nlohmann::ordered_json& json);

}  // namespace game
