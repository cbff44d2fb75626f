#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "core/ordered_map.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// The one game-wide manager. It lives on an object of the main-menu scene that is kept across
// scene loads; it owns the item catalogue, the store's display data, the dishes on sale and the
// loading screen, and sends every analytics event of the game.
class GameManager : public platform::Component {
 public:
  static inline platform::ObjectRef<GameManager> instance;

  // Seconds between two periodic analytics events.
  static constexpr float AnalyticsEventInterval = 240.0f;

  InsertionOrderedMap<CategoryName, ItemCategories> itemCategories;
  std::vector<CategoryUIData> categoriesUIData;
  std::vector<MenuItems> menuItems;
  platform::ObjectRef<platform::SceneObject> levelLoadingScreen;
  DayState dayState = DayState::DayEnd;
  bool isDataLoaded = false;

  void Awake() override;

  void EnableLoadingScreen(bool _enable);
  // Logs the event `eventName` with one integer parameter "<eventName>_prm" = 1. It needs no
  // manager, so any code may call it at any time.
  static void CallAnalyticsEvent(std::string_view eventName);

  // The catalogue record, or none. Only a missing category writes a diagnostic line.
  ItemData* GetItem(CategoryName _category, std::int32_t _subCatId, std::int32_t _itemId);

  // Internal steps of the catalogue load, public for tests.
  platform::Routine LoadScriptableData();
  void LoadItems(CategoryName _categoryName, const std::string& _categoryPath);
  static std::int32_t GetSubCategoryID(const ItemData& _item) { return _item.subCatID; }
  platform::Routine OnLoadedData();
  platform::Routine CallAnalyticsEventPeriodically();
};

void RegisterCoreComponents(platform::ComponentRegistry& registry);

}  // namespace game
