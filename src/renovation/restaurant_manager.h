#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/diner.h"
#include "guidance/task_manager.h"
#include "persistence/restaurant.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "renovation/restaurant_fields.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

struct ItemData;

// The behaviour of the gameplay scene's restaurant: rebuilding it from the save at start-up,
// its progress counters and task indexes, opening for the day, the shortcut thresholds and
// saving: a moment after the saved state changes, and when the app is paused or loses focus.
class RestaurantManager : public Diner {
 public:
  // At most this many saved surfaces or slots are restored in one frame.
  static constexpr int kRestoredPerFrame = 11;

  Restaurant restaurantData;
  std::optional<TaskManager> taskManager;

  std::int32_t wallPaintAppliedCounter = 0;
  std::int32_t floorPaintAppliedCounter = 0;
  std::int32_t ceilPaintAppliedCounter = 0;
  std::int32_t kitchenEquipmentCounter = 0;
  std::int32_t itemsPlcedCounter = 0;
  std::int32_t trashCount = 0;
  std::int32_t stainsCount = 0;

  std::int32_t trashTaskIndex = 0;
  std::int32_t stainTaskIndex = 0;
  std::int32_t wallTaskIndex = 0;
  std::int32_t floorTaskIndex = 0;
  std::int32_t ceilingTaskIndex = 0;
  std::int32_t kitchenEquipmentTaskId = 0;
  std::int32_t itemPlaceTaskId = 0;
  std::int32_t dayStartIndex = 0;

  float floorPercentage = 0.0f;
  float wallPercentage = 0.0f;
  float ceillingPercentage = 0.0f;
  float trashPercentage = 0.0f;
  float stainsPercentage = 0.0f;
  std::int32_t reqFloorCountForRV = 0;
  std::int32_t reqWallCountForRV = 0;
  std::int32_t reqCeillingCountForRV = 0;
  std::int32_t reqTrashCountRv = 0;
  std::int32_t reqStainsCountRv = 0;

  // --- Start-up ---
  platform::Routine InitializeRestaurant() override;
  void ApplyWallTexture(int _objectId);
  void ApplyFloorTexture(int _objectId);
  void ApplyCeilingTexture(int _objectId);
  void SpawnRestaurantPlacableItem(int _placableItemId);
  void SpawnRestaurantKitchenItem(int _placableItemId);
  // Every kitchen slot holds an item.
  void AllKitchenEquipmentPlaced();

  // --- Placement of bought furniture and equipment (restaurant_manager_slots.cpp) ---
  void OnSelectItem(const ItemData& item) override;
  bool IsPlaceAvailable(const ItemData& item) const;
  void OnPlaceItem(int slot, const ItemData& item);
  void AddPlacedItemCount(const ItemData& item);
  void DisablePlacedItemIndicators();
  void DisableKitchenEquipmentIndicators();
  void RemovePlacedItem(int slot);
  // Bought furniture or equipment that stands in no slot and is not in the hands: the game
  // ended (a crash, a kill, a power cut) between its purchase and its placement. The store hands
  // these over again without payment. Purchases are saved before the restaurant record, so this
  // never counts an item twice; it is worked out from the saves, not stored.
  std::int32_t OwnedUnplacedCount(const ItemData& item) const;
  // A decoration stands in its slot as an obstacle that the interaction ray passes through: its
  // collider stays on for the player and the walking customers, out of the ray's layers.
  static void StandDecoration(platform::SceneObject* piece);
  // The decorations standing in the diner's slots.
  int DecorationsPlaced() const;

  // --- Selling furniture and equipment back (restaurant_manager_slots.cpp) ---
  // The sign board has opened the diner for the day.
  bool IsOpenForTheDay() const;
  // How many of the piece the player has to sell: the one in the hands, those waiting in the
  // store, and those standing in slots. 0 for anything but furniture and equipment.
  std::int32_t SellableCount(const ItemData& item) const;
  // Gives one of the piece up, the one in the hands first, then one waiting in the store, then
  // the one in the last slot that holds it: the slot is emptied (its task counts one less, a
  // table is no longer offered to customers, the kitchen is no longer complete) and the record
  // saved at once. The purchase record and the cash are the store's. False when there is none.
  bool SellBack(const ItemData& item);

  // --- Grocery stock (restaurant_manager_slots.cpp) ---
  void OnAddGrocery(std::int32_t itemId, std::int32_t amount);
  std::int32_t GetGroceryItemValue(std::int32_t itemId) const;
  void ReduceGroceryItemValue(std::int32_t itemId, std::int32_t amount);

  // --- Opening and saving ---
  bool OpenRestaurant();
  void SaveRestaurantData() { restaurantData.SaveRestaurantData(); }
  // Writes what changed this frame, at most every Restaurant::kSaveInterval.
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override { restaurantData.OnApplicationPause(paused); }
  void OnApplicationFocus(bool focused) override { restaurantData.OnApplicationFocus(focused); }

  // --- Groups of trigger volumes ---
  static void DisableAllGameObjects(std::span<const platform::ObjectRef<platform::SceneObject>> objects);
  void EnableNearestGameObject(std::span<const platform::ObjectRef<platform::SceneObject>> objects);

  // --- Surfaces ---
  std::int32_t GetPaintWallsCounter() const { return wallPaintAppliedCounter; }
  void SetPaintWallsCounter(std::int32_t v) { wallPaintAppliedCounter = v; }
  std::int32_t GetPaintFloorsCounter() const { return floorPaintAppliedCounter; }
  void SetPaintFloorsCounter(std::int32_t v) { floorPaintAppliedCounter = v; }
  std::int32_t GetPaintCeilsCounter() const { return ceilPaintAppliedCounter; }
  void SetPaintCeilsCounter(std::int32_t v) { ceilPaintAppliedCounter = v; }
  void AddInPaintWallsCounter();
  void AddInPaintFloorsCounter();
  void AddInPaintCeilsCounter();
  void UpdateWallTexture(int _objectId, int _itemId);
  void UpdateFloorTexture(int _objectId, int _itemId);
  void UpdateCeilingTexture(int _objectId, int _itemId);

  // --- Trash and stains ---
  // One object registers; the answer is whether it stays visible.
  bool OnTrashInitialized();
  bool OnStainInitialized();
  void OnRemoveTrash();
  void OnRemoveStain();

  // --- Shortcut thresholds and offers ---
  std::int32_t Calculate5PercentOfFloor();
  std::int32_t Calculate5PercentOfWall();
  std::int32_t Calculate5PercentOfCeilling();
  std::int32_t Calculate5PercentOfActiveTrash();
  std::int32_t Calculate5PercentOfActiveStains();
  void ReqForWallRV();
  void ReqForFloorRv();
  void ReqForCeillingRv();
  void ReqForTrashRv();
  void ReqForStainsRv();
  void DisableActiveRvTriggers() override;
  void SetPaintableSurfaceLayers(PlayerState state) override;

  // The smallest whole number not below n x 0.05, the product taken in single precision.
  static std::int32_t FivePercentOf(std::int32_t n);

 private:
  struct SurfaceKind;
  static const std::array<SurfaceKind, 3>& SurfaceKinds();
  struct SlotKind;
  static const std::array<SlotKind, 2>& SlotKinds();
  // The steps of InitializeRestaurant; those that wait are routines it runs inside itself.
  void LoadSavedCounters();
  void PlaceTrashAndStains();
  void LoadSavedLists();
  platform::Routine RestoreSurfaces(int& batch);
  platform::Routine RestoreSlots(const SlotKind& kind, int& batch);
  void SetShortcutThresholds();
  void UpdateTask(std::int32_t index);
  void UpdateTotalTask(std::int32_t index, int value);
  std::int32_t SavedTrashCleanCount() const;
  std::int32_t SavedStainsCleanCount() const;
  // The slot of the piece's kind that holds it, the last one; -1 when none does.
  int LastSlotHolding(const ItemData& item) const;
  void EmptySlot(const ItemData& item, int slot);
};

// The restaurant the gameplay scene plays in (GameController::activeRestaurant), or null.
RestaurantManager* ActiveRestaurant();

void RegisterRenovationComponents(platform::ComponentRegistry& registry);

}  // namespace game
