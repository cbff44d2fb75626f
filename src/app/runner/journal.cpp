/*
 * Turns the live game state into journal lines. OnFrame runs once per frame, asks CurrentProgress
 * for a snapshot when the next line is due, and appends it through ToJson; FromJson turns such a
 * line back into a Progress. The snapshot is counted afresh each time from the player's profile
 * and the active restaurant, so nothing carries over between lines except the open file and the
 * time of the next one.
 */
#include "runner/journal.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "persistence/player_data.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"

namespace runner {
namespace {

using ItemKey = std::tuple<int, int, int>;  // category, sub-category, item

// A negative id marks a slot without a finish, while 0 is a valid item: ids {3, -1, 0} count as 2.
int Finished(const std::optional<game::RestaurantPlacedItems>& list) {
  return list ? static_cast<int>(std::count_if(list->itemIds.begin(), list->itemIds.end(), [](auto id) { return id >= 0; }))
              : 0;
}

// Slot entries by the item that stands there (the slot's layout gives the sub-category).
void CountPlaced(const std::vector<game::ResturantPlacableItems>& slots,
                 const std::optional<game::RestaurantPlacedItems>& list, std::map<ItemKey, int>& placed) {
  if (!list) return;
  // The two lists are matched by index, so the walk ends at the shorter one; counts add to what
  // `placed` already holds.
  for (std::size_t i = 0; i < slots.size() && i < list->itemIds.size(); ++i)
    if (list->itemIds[i] >= 0) ++placed[{slots[i].categoryName, slots[i].subCatId, list->itemIds[i]}];
}

}  // namespace

nlohmann::json Progress::ToJson() const {
  return {{"cash", cash},         {"value", value}, {"purchases", purchases}, {"finishes", finishes},
          {"placed", placed},     {"trash", trash}, {"stains", stains},       {"unpaid", unpaid},
          {"owned", owned},       {"renovated", renovated}};
}

Progress Progress::FromJson(const nlohmann::json& line) {
  Progress p;
  // The typed zero makes the value read as 64 bits; a plain 0 would read it as int. A missing key
  // gives the default, but a value of the wrong type throws.
  p.cash = line.value("cash", std::int64_t{0});
  p.value = line.value("value", std::int64_t{0});
  p.purchases = line.value("purchases", 0);
  p.finishes = line.value("finishes", 0);
  p.placed = line.value("placed", 0);
  p.trash = line.value("trash", 0);
  p.stains = line.value("stains", 0);
  p.unpaid = line.value("unpaid", 0);
  p.owned = line.value("owned", 0);
  p.renovated = line.value("renovated", false);
  return p;
}

std::optional<Progress> CurrentProgress() {
  game::PlayerData* player = game::PlayerData::instance.get();
  game::GameManager* manager = game::GameManager::instance.get();
  game::RestaurantManager* restaurant =
      game::ActiveRestaurant();
  if (!player || !player->isLoaded() || !manager || !restaurant || !restaurant->restaurantData.isSavedStateLoaded())
    return std::nullopt;
  const game::Restaurant& r = restaurant->restaurantData;
  Progress p;
  p.cash = player->playerDynamicData->playerCash;
  p.value = p.cash;
  std::map<ItemKey, int> bought;
  player->purchasedCategories->purchasedCategories.ForEach([&](std::int32_t category, const game::PurchasedSubCategory& subs) {
    subs.purcahsedSubCategories.ForEach([&](std::int32_t sub, const game::PurchasedItems& items) {
      for (std::int32_t id : items.itemIds) {
        ++p.purchases;
        ++bought[{category, sub, id}];
        // An item the store no longer finds still counts as a purchase but adds nothing to the
        // value.
        if (const game::ItemData* item = manager->GetItem(static_cast<game::CategoryName>(category), sub, id))
          p.value += item->itemPrice;
      }
    });
  });
  p.finishes = Finished(r.wallIndexes) + Finished(r.floorIndexes) + Finished(r.ceilingIndexes);
  std::map<ItemKey, int> placed;
  CountPlaced(r.placableItems, r.placedItemIndexes, placed);
  CountPlaced(r.placableKitchenEquipments, r.placedKitchenEquipments, placed);
  for (const auto& [key, count] : placed) {
    p.placed += count;
    const auto it = bought.find(key);
    // Compared item by item, so spare copies of one never cover another: 3 placed with 1 bought
    // adds 2, and 1 placed with 3 bought adds 0.
    p.unpaid += std::max(0, count - (it == bought.end() ? 0 : it->second));
  }
  // One pass per distinct item, not per purchase: a piece bought twice would otherwise have its
  // unplaced count added twice.
  for (const auto& entry : bought) {
    const auto& [category, sub, id] = entry.first;
    if (const game::ItemData* item = manager->GetItem(static_cast<game::CategoryName>(category), sub, id))
      p.owned += restaurant->OwnedUnplacedCount(*item);
  }
  p.renovated = restaurant->taskManager && restaurant->taskManager->AreAllTasksCompleted();
  p.trash = r.restaurantProps->trashCleanCount;
  p.stains = r.restaurantProps->stainsCleanCount;
  return p;
}

// Opening with "w" empties an earlier journal of that name. On failure the pointer stays null,
// which ok() reports and OnFrame takes as nothing to do.
Journal::Journal(const std::string& file) : file_(std::fopen(file.c_str(), "w")) {}

Journal::~Journal() {
  if (file_) std::fclose(file_);
}

void Journal::OnFrame(const platform::World& world, std::uint64_t frame) {
  if (!file_ || world.time() < next_) return;
  const std::optional<Progress> progress = CurrentProgress();
  if (!progress) return;
  // Set only once there is progress, so loading frames retry at once. Counted from now, not from
  // the last due time: a long frame gives one line, not a burst.
  next_ = world.time() + kInterval;
  nlohmann::json line = progress->ToJson();
  line["t"] = world.time();
  line["frame"] = frame;
  // The machine's monotonic clock, shared by every process: the kill test compares it with the
  // moment of its kill.
  line["wall"] = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  // Into the kernel at once: a SIGKILL loses nothing written so far.
  std::fflush(file_);
}

}  // namespace runner
