/*
 * Holds the player's profile and purchases in memory and keeps them in step with two separately
 * saved records. Getters, setters and purchase calls first go through EnsureLoaded, which reads
 * both records together; after that they work on the copies in memory. A change to the profile
 * ends in SavePlayer and a change to the purchases in SavePurchases, so each rewrites just its own
 * record. Purchases form a tree of main category, sub-category and a list of item ids.
 */
#include "persistence/player_data.h"

#include <algorithm>

#include "persistence/saturating.h"
#include "persistence/save_service.h"
#include "persistence/serialization_manager.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game {
namespace {

// These names locate the records on both load and save. Changing one means that records saved
// under the old name are no longer found.
constexpr const char* kProfileDirectory = "pl";
constexpr const char* kProfileItem = "pldata";
constexpr const char* kPurchasesDirectory = "Categories";
constexpr const char* kPurchasesItem = "PurchasedItems";

}  // namespace

void PlayerData::Awake() {
  // When the claim fails, this object skips the rest of the setup.
  if (!platform::ClaimSingleInstance(this, instance)) return;
  if (object()) world().DontDestroyOnLoad(object());
  EnsureSaveService(world());
}

void PlayerData::OnApplicationPause(bool paused) {
  // Resuming calls this with false and writes nothing. Purchases are not written here, as buying
  // and selling save them on the spot.
  if (paused) SavePlayer();
}

// Replaces whatever is in memory, so changes not yet saved are lost if this is called again. Both
// members hold a value afterwards, even when neither record could be loaded, and the other methods
// rely on that when they dereference them.
void PlayerData::LoadSavePlayerData() {
  auto profile = SerializationManager::LoadRecord<PlayerDynamicData>(kProfileDirectory, kProfileItem);
  auto purchases = SerializationManager::LoadRecord<PurchasedCategory>(kPurchasesDirectory, kPurchasesItem);

  playerDynamicData = profile ? std::move(*profile) : PlayerDynamicData{};
  // No play leaves a counter below zero; a hand-edited one is brought back into range.
  for (auto [value, what] : {std::pair{&playerDynamicData->playerCash, "cash"},
                             std::pair{&playerDynamicData->playerLevel, "level"},
                             std::pair{&playerDynamicData->currentXps, "experience"}}) {
    // The correction is made in memory: a stored cash of -20 reads as 0 from here on, and the file
    // keeps -20 until the next SavePlayer.
    if (*value >= 0) continue;
    platform::log::Warn("the profile's " + std::string(what) + " " + std::to_string(*value) + " is below 0 (" +
                        SerializationManager::FilePath(kProfileDirectory, kProfileItem).string() + "); using 0");
    *value = 0;
  }
  if (purchases) {
    purchasedCategories = std::move(*purchases);
    purchasedCategories->purchasedCategories.ForEach([](std::int32_t category, const PurchasedSubCategory& sub) {
      platform::log::Diag("purchased category " + std::to_string(category) + ": " +
                          std::to_string(sub.purcahsedSubCategories.Count()) + " sub-categories");
    });
  } else {
    // An empty record rather than no value, so that lookups simply find nothing and the first
    // purchase has a tree to add to.
    purchasedCategories = PurchasedCategory{};
  }
}

void PlayerData::EnsureLoaded() {
  if (!isLoaded()) LoadSavePlayerData();
}

void PlayerData::SavePlayer() {
  // Does not load on demand, unlike the setters. A pause that comes before the first load
  // therefore leaves the stored profile untouched instead of writing one.
  if (!playerDynamicData) {
    platform::log::Diag("profile not loaded yet; not saved");
    return;
  }
  SerializationManager::Save(kProfileDirectory, kProfileItem, *playerDynamicData);
}

// Dereferences the purchases without a check, so the caller must have run EnsureLoaded first.
void PlayerData::SavePurchases() {
  SerializationManager::Save(kPurchasesDirectory, kPurchasesItem, *purchasedCategories);
}

std::int32_t PlayerData::GetPlayerCash() {
  EnsureLoaded();
  return playerDynamicData->playerCash;
}

// `_res` is an amount to add, not the new balance: with 100 in cash, passing -30 leaves 70.
// SaturatingAdd stands in for a plain +, whose signed overflow would be undefined.
// UpdatePlayerLevel and SetCurrentXps work the same way.
void PlayerData::SetPlayerCash(std::int32_t _res) {
  EnsureLoaded();
  playerDynamicData->playerCash = SaturatingAdd(playerDynamicData->playerCash, _res);
  SavePlayer();
}

std::int32_t PlayerData::GetPlayerLevel() {
  EnsureLoaded();
  return playerDynamicData->playerLevel;
}

void PlayerData::UpdatePlayerLevel(std::int32_t _res) {
  EnsureLoaded();
  playerDynamicData->playerLevel = SaturatingAdd(playerDynamicData->playerLevel, _res);
  SavePlayer();
}

std::string PlayerData::GetPlayerName() {
  EnsureLoaded();
  return playerDynamicData->playerName;
}

// Replaces the name, where the numeric setters add to the old value. An empty name is stored as
// "PLAYER".
void PlayerData::SetPlayerName(const std::string& _res) {
  EnsureLoaded();
  playerDynamicData->playerName = _res.empty() ? "PLAYER" : _res;
  SavePlayer();
}

std::int32_t PlayerData::GetCurrentXps() {
  EnsureLoaded();
  return playerDynamicData->currentXps;
}

// Adds to the experience and leaves the level alone; a level gained has to be reported through
// UpdatePlayerLevel.
void PlayerData::SetCurrentXps(std::int32_t _res) {
  EnsureLoaded();
  playerDynamicData->currentXps = SaturatingAdd(playerDynamicData->currentXps, _res);
  SavePlayer();
}

bool PlayerData::IsItemPurchased(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID) {
  EnsureLoaded();
  const PurchasedSubCategory* category = purchasedCategories->purchasedCategories.Find(mainCatID);
  if (!category) return false;
  const PurchasedItems* items = category->purcahsedSubCategories.Find(subCatID);
  return items && items->itemIds.Contains(itemID);
}

// An id occurs in the list once per copy bought, so the count is the number owned: with ids 7, 9,
// 7 item 7 gives 2. A missing category or sub-category counts as 0.
std::int32_t PlayerData::PurchasedCount(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID) {
  EnsureLoaded();
  const PurchasedSubCategory* category = purchasedCategories->purchasedCategories.Find(mainCatID);
  if (!category) return 0;
  const PurchasedItems* items = category->purcahsedSubCategories.Find(subCatID);
  if (!items) return 0;
  return static_cast<std::int32_t>(std::count(items->itemIds.begin(), items->itemIds.end(), itemID));
}

// Removes one copy, the one bought last: selling 7 from 7, 9, 7 leaves 7, 9. Returns false,
// without saving, when the item is not owned.
bool PlayerData::OnSellItem(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID) {
  EnsureLoaded();
  auto& categories = purchasedCategories->purchasedCategories;
  PurchasedSubCategory* category = categories.Find(mainCatID);
  PurchasedItems* items = category ? category->purcahsedSubCategories.Find(subCatID) : nullptr;
  if (!items) return false;
  auto& ids = items->itemIds;
  std::size_t latest = ids.size();
  // Walks from the end to find the latest copy. The decrement sits in the condition because the
  // index is unsigned, which also makes an empty list skip the loop. `latest` stays at size() if
  // nothing matches.
  for (std::size_t i = ids.size(); i-- > 0;)
    if (ids[i] == itemID) {
      latest = i;
      break;
    }
  if (latest == ids.size()) return false;
  ids.RemoveAt(latest);
  // No level of the record is ever left empty but the top one.
  if (ids.empty()) {
    // Removing the sub-category ends the life of the list behind `items` and `ids`, so neither may
    // be used after this line. The category must be checked after its child is gone, since only
    // then can it turn out empty.
    category->purcahsedSubCategories.Remove(subCatID);
    if (category->purcahsedSubCategories.empty()) categories.Remove(mainCatID);
  }
  SavePurchases();
  return true;
}

void PlayerData::OnPurchaseItem(std::int32_t mainCatID, std::int32_t subCatID, std::int32_t itemID) {
  EnsureLoaded();
  auto& categories = purchasedCategories->purchasedCategories;
  if (PurchasedSubCategory* category = categories.Find(mainCatID)) {
    if (PurchasedItems* items = category->purcahsedSubCategories.Find(subCatID)) {
      // Appended without looking for an earlier copy, since owning an item twice is allowed and
      // PurchasedCount depends on the repeats.
      items->itemIds.Add(itemID);
    } else {
      category->purcahsedSubCategories.Add(subCatID, PurchasedItems{{itemID}});
    }
  } else {
    // The new category gets its first item before it joins the tree, which keeps to the rule that
    // no category is stored empty.
    PurchasedSubCategory fresh;
    fresh.purcahsedSubCategories.Add(subCatID, PurchasedItems{{itemID}});
    categories.Add(mainCatID, std::move(fresh));
  }
  SavePurchases();
}

void RegisterPlayerData(platform::ComponentRegistry& registry) { registry.Register<PlayerData>("PlayerData"); }

}  // namespace game
