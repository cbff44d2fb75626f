#include "core/game_manager.h"

#include "persistence/player_data.h"
#include "platform/analytics/analytics.h"
#include "platform/log/log.h"
#include "platform/resources/resource_folder.h"
#include "platform/scene/world.h"

namespace game {

void GameManager::Awake() {
  dayState = DayState::DayEnd;
  if (!instance) {
    instance = this;
    StartRoutine(LoadScriptableData());
    world().DontDestroyOnLoad(object());
  } else if (instance.get() != this) {
    // The registered manager and its catalogue stay as they are.
    platform::Destroy(object());
  }
  // A routine of a manager that is being destroyed ends with it.
  StartRoutine(CallAnalyticsEventPeriodically());
  platform::log::SetDiagnosticsEnabled(false);
}

void GameManager::EnableLoadingScreen(bool _enable) {
  if (levelLoadingScreen) levelLoadingScreen->SetActive(_enable);
}

void GameManager::CallAnalyticsEvent(std::string_view eventName) {
  const std::string parameter = std::string(eventName) + "_prm";
  platform::analytics::Log(eventName, parameter, 1);
}

ItemData* GameManager::GetItem(CategoryName _category, std::int32_t _subCatId, std::int32_t _itemId) {
  ItemCategories* category = itemCategories.Find(_category);
  if (!category) {
    platform::log::Diag("There is No Item Exist in" + std::string(CategoryNameText(_category)));
    return nullptr;
  }
  return category->GetItem(_subCatId, _itemId);
}

platform::Routine GameManager::LoadScriptableData() {
  for (CategoryName category : kAllCategories) {
    LoadItems(category, "DataLoad/" + std::string(CategoryNameText(category)));
    co_await platform::NextFrame{};
  }
  // Its first step loads the profile, so the profile is in memory before the flag is set.
  StartRoutine(OnLoadedData());
  isDataLoaded = true;
}

void GameManager::LoadItems(CategoryName _categoryName, const std::string& _categoryPath) {
  ItemCategories category;
  for (const auto& record : platform::resources::LoadAll(_categoryPath)) {
    platform::LoadContext ctx;
    ctx.world = object() ? &world() : nullptr;
    ctx.file = record.path.string();
    ItemData item;
    const bool ok = platform::ReadRecord(record.json, item, ctx);
    for (const auto& error : ctx.errors) platform::log::Error(error);
    // A record that is not an object at all has nothing to offer; a faulty field is reported and
    // keeps its default, and the rest of the item is still sold.
    if (!ok && !record.json.is_object()) continue;
    // Values no store can offer: the record is refused, naming its file and the field.
    std::string impossible;
    if (item.itemPrice < 0) impossible = "itemPrice " + std::to_string(item.itemPrice) + " is below 0";
    else if (item.itemID < 0) impossible = "itemID " + std::to_string(item.itemID) + " is below 0";
    else if (item.subCatID < 0) impossible = "subCatID " + std::to_string(item.subCatID) + " is below 0";
    else if (item.unlockLevel < 0) impossible = "unlockLevel " + std::to_string(item.unlockLevel) + " is below 0";
    if (!impossible.empty()) {
      platform::log::Error(record.path.string() + ": " + impossible + "; the store does not sell this item");
      continue;
    }
    const std::int32_t subCatId = GetSubCategoryID(item);
    ItemSubCategories* sub = category.subCategories.Find(subCatId);
    if (!sub) {
      category.subCategories.Add(subCatId, ItemSubCategories(item.subCatName));
      sub = category.subCategories.Find(subCatId);
    }
    sub->items.push_back(std::move(item));
  }
  if (!itemCategories.Add(_categoryName, std::move(category)))
    platform::log::Diag("category " + std::string(CategoryNameText(_categoryName)) + " is already loaded");
}

platform::Routine GameManager::OnLoadedData() {
  if (PlayerData::instance)
    PlayerData::instance->LoadSavePlayerData();
  else
    platform::log::Warn("no PlayerData in the scene: the player's profile is not loaded");
  co_await platform::NextFrame{};
}

platform::Routine GameManager::CallAnalyticsEventPeriodically() {
  for (;;) {
    co_await platform::Seconds{AnalyticsEventInterval};
    CallAnalyticsEvent("PeriodicEvent_after_4Mins");
  }
}

}  // namespace game
