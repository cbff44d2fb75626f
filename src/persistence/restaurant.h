#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "persistence/saved_records.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace game {

// Paintable surfaces; their behaviour belongs to the renovation code.
class WallsPaint;
class FloorPaint;
class CeilPaint;

// One placement slot for furniture or kitchen equipment (the type name is spelled so).
struct ResturantPlacableItems {
  std::int32_t categoryName = 0;  // the CategoryName number of the items the slot takes
  std::int32_t subCatId = 0;
  std::int32_t itemId = -1;  // what stands in the slot, or -1
  platform::ObjectRef<platform::SceneObject> indicatorPos;
  platform::ObjectRef<platform::SceneObject> placeObjectRef;
  std::int32_t taskId = 0;

  // A slot authored with a negative task holds a decoration: what stands there is for looks, so
  // no task counts it and no customer is seated at it.
  bool holdsDecoration() const { return taskId < 0; }
};

// The slots of a kind that count toward its task: all but the decorations'.
inline int TaskedSlotCount(const std::vector<ResturantPlacableItems>& slots) {
  int count = 0;
  for (const ResturantPlacableItems& slot : slots) count += slot.holdsDecoration() ? 0 : 1;
  return count;
}

// Authored restaurant content that no operation reads.
enum class GroceryListEnum { Onion = 0, Tomato = 1, Potato = 2 };
struct GroceryItemsInFreezer {
  GroceryListEnum groceryListEnum = GroceryListEnum::Onion;
  platform::ObjectRef<platform::SceneObject> groceryItemBasketParent;
  glm::vec3 groceryItemParentPos{0.0f};
};
struct FreezerRoom {
  std::int32_t freezerRoomID = 0;
  platform::ObjectRef<platform::SceneObject> boxPlacingPos;
  std::vector<GroceryItemsInFreezer> groceryItemsInFreezer;
};
struct PurchasedGroceryItem {
  std::int32_t groceryIndex = 0;
  std::int32_t purchasedItemQuantity = 0;
};

// One restaurant: its authored layout (slots, surfaces, trash and stains, shortcut triggers) and
// the saved state of what has been done to it. The saved half lives in two files, written a
// moment after it changes (MarkChanged, then SaveIfChanged from the manager's LateUpdate) and
// when the app is paused or loses focus.
class Restaurant {
 public:
  // --- Layout, set by the scene's author ---
  std::vector<ResturantPlacableItems> placableItems;
  std::vector<ResturantPlacableItems> placableKitchenEquipments;
  std::vector<platform::ObjectRef<platform::SceneObject>> wallRvTrigger;
  std::vector<platform::ObjectRef<WallsPaint>> walls;
  std::vector<platform::ObjectRef<platform::SceneObject>> floorRvTriggers;
  std::vector<platform::ObjectRef<FloorPaint>> floors;
  std::vector<platform::ObjectRef<platform::SceneObject>> ceillingRvTrigger;
  std::vector<platform::ObjectRef<CeilPaint>> ceilings;
  platform::ObjectRef<platform::SceneObject> trashObjectsPrefab;  // the template, then the instantiated container
  std::vector<platform::ObjectRef<platform::SceneObject>> trashRvTriggers;
  platform::ObjectRef<platform::SceneObject> wallStainsPrefab;
  std::vector<platform::ObjectRef<platform::SceneObject>> wallStainsRvTrigger;

  std::int32_t resturantID = 0;
  std::string resturantName;
  FreezerRoom freezerRoom;
  std::vector<PurchasedGroceryItem> purchasedGroceryItems;
  platform::ObjectRef<platform::SceneObject> floorDustPrefab;
  platform::ObjectRef<platform::SceneObject> trashObjectParent;

  // --- Saved state: none until loaded at restaurant start-up ---
  std::optional<RestaurantPlacedItems> wallIndexes;
  std::optional<RestaurantPlacedItems> floorIndexes;
  std::optional<RestaurantPlacedItems> ceilingIndexes;
  std::optional<RestaurantPlacedItems> placedItemIndexes;
  std::optional<RestaurantPlacedItems> placedKitchenEquipments;
  std::optional<RestaurantDynamicProps> restaurantProps;
  bool allKitchenEquipmentsPlaced = false;

  // Writes RestaurantData.meta (the five lists) and RestaurantProps.meta. While any saved field is
  // still absent (the first frames of the scene) it writes nothing, so the files on disk are never
  // replaced by a half-loaded restaurant.
  void SaveRestaurantData();

  // A saved field changed (a finish, a placement, trash or a stain cleared, grocery stock, the
  // day opened).
  void MarkChanged() { changed_ = true; }
  bool hasUnsavedChanges() const { return changed_; }
  // Saves when something changed and the last save is at least kSaveInterval old (`now`: the
  // world's unscaled clock, in seconds), so a burst of changes (a stain washed every few frames, a crate of
  // groceries) is one write and a change is on its way to the disk within kSaveInterval.
  static constexpr double kSaveInterval = 0.25;
  void SaveIfChanged(double now);
  // Fills the five lists from RestaurantData.meta, or with -1 entries as on a first run. A saved
  // list is matched to the layout: a missing key gives a fresh list, a list longer than its
  // layout array is cut to it and a shorter one is padded with -1.
  void LoadRestaurantData();
  // Entries of the saved lists that name nothing the store sells (an item of another version, a
  // hand edit) are set aside with a warning: the game treats their place as empty, and the file
  // keeps them until the place is used. `known` says whether list `key`'s entry at `index` names
  // a sold item.
  using KnownEntry = std::function<bool(const char* key, std::size_t index, std::int32_t id)>;
  void SetAsideUnknownEntries(const KnownEntry& known);
  // Brings the saved cleaning counters and grocery stock into their range: no negative counts,
  // no more cleaned than there is (when the totals are known, else -1), no empty stock entries.
  void ClampSavedCounters(std::int32_t trashTotal, std::int32_t stainsTotal);

  // The root record of RestaurantProps.meta, or none; the caller checks its kind.
  std::optional<SavedObject> LoadRestaurantProps();

  // The restaurant's manager forwards its app hooks here: a pause and a loss of focus both save
  // (with the diagnostic line "save data"); resuming and regaining focus do nothing.
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focused);

  bool isSavedStateLoaded() const;
  // Layout counts that the saved lists follow.
  std::int32_t wallCount() const { return static_cast<std::int32_t>(walls.size()); }
  std::int32_t floorCount() const { return static_cast<std::int32_t>(floors.size()); }
  std::int32_t ceilingCount() const { return static_cast<std::int32_t>(ceilings.size()); }

 private:
  std::unordered_map<std::int32_t, platform::ObjectRef<platform::SceneObject>> objectsById_;
  bool changed_ = false;
  // Unknown entries set aside at load: list key -> index -> the id the file held.
  std::map<std::string, std::map<std::size_t, std::int32_t>> setAside_;
  double lastSave_ = -kSaveInterval;
};

// The file names of the restaurant's saved state.
inline constexpr const char* kRestaurantDirectory = "RestaurantData";
inline constexpr const char* kRestaurantDataItem = "RestaurantData";
inline constexpr const char* kRestaurantPropsItem = "RestaurantProps";

}  // namespace game
