/*
 * Rebuilds the restaurant from its save over several frames, then keeps its tasks, counters and
 * saved record in step with play. InitializeRestaurant drives the rebuild: counters first, then
 * trash and stains, then the saved lists, then surfaces and slots in small batches. During play,
 * painting and cleaning calls raise counters, advance the matching task and, at a threshold,
 * switch on the nearest trigger of a group. Changes to the saved record only mark it as changed;
 * LateUpdate passes them on for saving. Task indexes and the task list are shared by nearly every
 * step, so the list has to be created before the rest of start-up runs.
 */
#include "renovation/restaurant_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <glm/geometric.hpp>

#include "core/catalogue.h"
#include "core/dining_tables.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "persistence/saturating.h"
#include "persistence/save_service.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/furniture.h"
#include "renovation/restaurant_paint.h"

namespace game {
namespace {

constexpr const char* kTrashTask = "Open bag, select trash bin, and remove trash. ";
constexpr const char* kStainsTask = "Open bag, select water shower to wipe stains. ";
constexpr const char* kWallsTask = "Open bag, select brush to renovate walls. ";
constexpr const char* kFloorsTask = "Open bag, select hammer to change floor. ";
constexpr const char* kCeilingsTask = "Open bag, select paint roller to update ceiling. ";
constexpr const char* kKitchenTask = "Open store and place kitchen Equipments. ";
constexpr const char* kTablesTask = "Open store and place dining table. ";
constexpr const char* kSignBoardTask = "Need to Change the SignBoard for Day Start ";

// Null covers both a missing GameManager and an item that is not found, so callers need a single
// check before they use the result.
ItemData* FindItem(CategoryName category, std::int32_t subCatId, std::int32_t itemId) {
  return GameManager::instance ? GameManager::instance->GetItem(category, subCatId, itemId) : nullptr;
}

// An index out of range and a reference that no longer points at anything both give null, so
// callers can pass saved indexes without checking them first.
template <class Surface>
RestaurantPaint* SurfaceAt(const std::vector<platform::ObjectRef<Surface>>& surfaces, int index) {
  if (index < 0 || index >= static_cast<int>(surfaces.size())) return nullptr;
  return surfaces[static_cast<std::size_t>(index)].get();
}

// A missing list, an index past its end and an empty entry all read as a negative number. Callers
// therefore test for below 0; id 0 counts as a real item.
std::int32_t SavedEntry(const std::optional<RestaurantPlacedItems>& list, int index) {
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->itemIds.size()) return -1;
  return list->itemIds[static_cast<std::size_t>(index)];
}

int EntryCount(const std::optional<RestaurantPlacedItems>& list) {
  return list ? static_cast<int>(list->itemIds.size()) : 0;
}

// Gives a surface its saved finish when the catalogue still has it.
template <class Surface>
void ApplySavedFinish(const std::vector<platform::ObjectRef<Surface>>& surfaces,
                      const std::optional<RestaurantPlacedItems>& saved, int index) {
  // Only the item id is saved. The category and subcategory come from the surface itself, so
  // changing them in the scene changes which catalogue item a saved id resolves to.
  RestaurantPaint* surface = SurfaceAt(surfaces, index);
  if (!surface) return;
  const ItemData* item = FindItem(surface->mainCategory, surface->subCatId, SavedEntry(saved, index));
  if (item && item->itemPrefab) surface->OnUpdateObject(*item);
}

// Only overwrites an entry that is already there. The list never grows here, so an index beyond
// its length is dropped without notice.
void SetSaved(std::optional<RestaurantPlacedItems>& list, int index, int itemId) {
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->itemIds.size()) return;
  list->itemIds.Set(static_cast<std::size_t>(index), itemId);
}

int ChildCount(const platform::ObjectRef<platform::SceneObject>& container) {
  // Before start-up has put the instantiated container in place, the field holds the template,
  // which is not part of the scene and counts as nothing.
  return container && !container->isTemplate() ? container->childCount() : 0;
}

}  // namespace

// The three kinds of surface, which are saved, restored and counted alike.
struct RestaurantManager::SurfaceKind {
  // Member pointers let one loop serve all three kinds. surfaceAt is a function instead, because
  // walls, floors and ceilings are vectors of different element types and only their common base
  // pointer can be returned.
  std::optional<RestaurantPlacedItems> Restaurant::*saved;
  RestaurantPaint* (*surfaceAt)(const Restaurant&, int);
  std::int32_t (Restaurant::*countOf)() const;
  void (RestaurantManager::*apply)(int);
  std::int32_t RestaurantManager::*applied;
  std::int32_t RestaurantManager::*taskIndex;
  const char* task;
  std::int32_t count(const Restaurant& r) const { return (r.*countOf)(); }
};

// The order of the rows is the order in which surfaces are restored and their tasks added. The
// same static array is returned on each call, which RestoreSurfaces relies on when it recognises
// the last kind by its address.
const std::array<RestaurantManager::SurfaceKind, 3>& RestaurantManager::SurfaceKinds() {
  static const std::array<SurfaceKind, 3> kinds{{
      {&Restaurant::wallIndexes, [](const Restaurant& r, int i) { return SurfaceAt(r.walls, i); },
       &Restaurant::wallCount, &RestaurantManager::ApplyWallTexture, &RestaurantManager::wallPaintAppliedCounter,
       &RestaurantManager::wallTaskIndex, kWallsTask},
      {&Restaurant::floorIndexes, [](const Restaurant& r, int i) { return SurfaceAt(r.floors, i); },
       &Restaurant::floorCount, &RestaurantManager::ApplyFloorTexture, &RestaurantManager::floorPaintAppliedCounter,
       &RestaurantManager::floorTaskIndex, kFloorsTask},
      {&Restaurant::ceilingIndexes, [](const Restaurant& r, int i) { return SurfaceAt(r.ceilings, i); },
       &Restaurant::ceilingCount, &RestaurantManager::ApplyCeilingTexture, &RestaurantManager::ceilPaintAppliedCounter,
       &RestaurantManager::ceilingTaskIndex, kCeilingsTask},
  }};
  return kinds;
}

// The two kinds of slot, kitchen equipment first, which are restored alike.
struct RestaurantManager::SlotKind {
  std::vector<ResturantPlacableItems> Restaurant::*slots;
  std::optional<RestaurantPlacedItems> Restaurant::*saved;
  void (RestaurantManager::*spawn)(int);
  std::int32_t RestaurantManager::*placed;
  std::int32_t RestaurantManager::*taskId;
  const char* task;
};

// Kitchen equipment has to stay in front: the rows are restored in this order, and each adds its
// task when its slots are done, so swapping them would also swap the tasks.
const std::array<RestaurantManager::SlotKind, 2>& RestaurantManager::SlotKinds() {
  static const std::array<SlotKind, 2> kinds{{
      {&Restaurant::placableKitchenEquipments, &Restaurant::placedKitchenEquipments,
       &RestaurantManager::SpawnRestaurantKitchenItem, &RestaurantManager::kitchenEquipmentCounter,
       &RestaurantManager::kitchenEquipmentTaskId, kKitchenTask},
      {&Restaurant::placableItems, &Restaurant::placedItemIndexes, &RestaurantManager::SpawnRestaurantPlacableItem,
       &RestaurantManager::itemsPlcedCounter, &RestaurantManager::itemPlaceTaskId, kTablesTask},
  }};
  return kinds;
}

platform::Routine RestaurantManager::InitializeRestaurant() {
  // The routine runs on the gameplay controller; stop if this restaurant goes first. The steps
  // that wait run inside it, in the same frames, and stop when it does.
  const platform::ObjectRef<RestaurantManager> self(this);
  // Comes before the first read of saved data, which LoadSavedCounters does a frame later.
  EnsureSaveService(world());

  // 1. A fresh task list.
  taskManager.emplace();
  co_await platform::NextFrame{};
  if (!self) co_return;

  // The counters have to be loaded before the trash and stains are created. Their tasks start from
  // the saved clean counts, and each registering object is compared with those counts to decide
  // whether it stays visible.
  LoadSavedCounters();
  PlaceTrashAndStains();
  // Two frames in which the trash and the stains register.
  co_await platform::NextFrame{};
  if (!self) co_return;
  co_await platform::NextFrame{};
  if (!self) co_return;

  // Waits until the registration frames have passed, because the clean counters are then fitted to
  // the numbers of trash and stains that have actually registered.
  LoadSavedLists();
  // At most kRestoredPerFrame restored entries per frame, counted on from the surfaces into the slots.
  int batch = 0;
  // batch is passed by reference and lives in this routine's frame, which stays suspended while
  // the inner routine runs, so the reference remains valid across its waits.
  co_await RestoreSurfaces(batch);
  if (!self) co_return;

  // 11. Whether the kitchen is complete.
  AllKitchenEquipmentPlaced();

  // 12, 13. Kitchen slots, then furniture slots.
  for (const SlotKind& kind : SlotKinds()) {
    co_await RestoreSlots(kind, batch);
    if (!self) co_return;
  }

  // 14-16. The sign board's task, then show the first open task and report.
  dayStartIndex = taskManager->AddTask(Task(kSignBoardTask, -1, 1));
  // Called only once the last task has been added, so the choice of the first open task sees the
  // whole list.
  taskManager->InitializeTask();
  if (GameController::instance) GameController::instance->OnCompleteRestaurantInitialization();
  if (!self) co_return;

  // Left to the end because it also sets the progress counters of all five offers back to 0, so
  // the first offer counts only what the player does after start-up.
  SetShortcutThresholds();
}

// 2. Saved counters.
void RestaurantManager::LoadSavedCounters() {
  Restaurant& r = restaurantData;
  std::optional<SavedObject> props = r.LoadRestaurantProps();
  if (props && std::holds_alternative<RestaurantDynamicProps>(*props)) {
    r.restaurantProps = std::get<RestaurantDynamicProps>(std::move(*props));
  } else {
    // A file that holds another kind of record is reported and replaced by fresh counters, while a
    // missing one is replaced silently. Either way restaurantProps is set afterwards, which
    // PlaceTrashAndStains needs since it dereferences it unchecked.
    if (props)
      platform::log::Warn(std::string("RestaurantProps.meta holds a ") + SavedObjectKind(*props) +
                          " record instead of the cleaning counters; starting them afresh");
    r.restaurantProps = RestaurantDynamicProps{};
  }
  r.ClampSavedCounters(-1, -1);  // the totals are known once the trash and stains have registered
}

void RestaurantManager::PlaceTrashAndStains() {
  Restaurant& r = restaurantData;
  // 3. The trash and the stains; each object registers itself in the next frames.
  platform::SceneObject* trash = r.trashObjectsPrefab ? world().Instantiate(r.trashObjectsPrefab.get()) : nullptr;
  platform::SceneObject* stains = r.wallStainsPrefab ? world().Instantiate(r.wallStainsPrefab.get()) : nullptr;
  if (!trash) platform::log::Warn(object()->name() + ": no trash container template (trashObjectsPrefab)");
  if (!stains) platform::log::Warn(object()->name() + ": no stains container template (wallStainsPrefab)");

  // 4. Their tasks, so that every registration lands on them.
  trashTaskIndex = taskManager->AddTask(Task(kTrashTask, trashCount, r.restaurantProps->trashCleanCount));
  // The total starts from whatever has registered so far, and each later registration adds one
  // through UpdateTotalTask.
  stainTaskIndex = taskManager->AddTask(Task(kStainsTask, stainsCount, r.restaurantProps->stainsCleanCount));

  // 5, 6. From now on the fields name the live containers.
  r.trashObjectsPrefab = trash;
  // Once the fields hold instances instead of templates, ChildCount starts to count their
  // children, which the trash and stain thresholds depend on. If a template was missing, the field
  // becomes null and counts as 0.
  r.wallStainsPrefab = stains;
}

// 7. Saved lists, with what the store does not sell set aside, and the counters fitted to the
// trash and stains that registered.
void RestaurantManager::LoadSavedLists() {
  Restaurant& r = restaurantData;
  r.LoadRestaurantData();
  // The answer is whether an entry is still known: its slot or surface must exist, and the
  // catalogue must have the id under that place's own category. The same id can therefore be known
  // in one slot and unknown in another.
  r.SetAsideUnknownEntries([&r](const char* key, std::size_t index, std::int32_t id) {
    const std::string_view list(key);
    const auto i = static_cast<int>(index);
    if (list == "PlacedItems" || list == "KitchenEquipment") {
      const auto& slots = list == "PlacedItems" ? r.placableItems : r.placableKitchenEquipments;
      return index < slots.size() &&
             FindItem(static_cast<CategoryName>(slots[index].categoryName), slots[index].subCatId, id) != nullptr;
    }
    // Any key other than the four named here is treated as the ceilings list, so a new saved list
    // needs a branch of its own.
    RestaurantPaint* surface = list == "Walls"    ? SurfaceAt(r.walls, i)
                               : list == "Floors" ? SurfaceAt(r.floors, i)
                                                  : SurfaceAt(r.ceilings, i);
    return surface && FindItem(surface->mainCategory, surface->subCatId, id) != nullptr;
  });
  r.ClampSavedCounters(trashCount, stainsCount);
}

// 8-10. Surfaces, kind by kind, with their tasks.
platform::Routine RestaurantManager::RestoreSurfaces(int& batch) {
  // This routine resumes after waits too, so it needs its own check. r, saved and applied all
  // refer into this object and must not be touched after a wait until self has been tested.
  const platform::ObjectRef<RestaurantManager> self(this);
  Restaurant& r = restaurantData;
  for (const SurfaceKind& kind : SurfaceKinds()) {
    const std::optional<RestaurantPlacedItems>& saved = r.*kind.saved;
    std::int32_t& applied = this->*kind.applied;
    for (int i = 0; i < EntryCount(saved); ++i) {
      // The surface gets its index even when nothing is saved for it, because the index is also
      // its place in the saved list when it is painted later.
      if (RestaurantPaint* surface = kind.surfaceAt(r, i)) surface->SetObjectId(i);
      if (SavedEntry(saved, i) < 0) continue;
      (this->*kind.apply)(i);
      ++applied;
      // With 25 saved ceilings the routine pauses after the 11th and the 22nd and leaves batch at
      // 3, so the first pause among the slots comes after 8 more items. Empty entries cost nothing
      // and do not count.
      if (++batch == kRestoredPerFrame) {
        co_await platform::NextFrame{};
        if (!self) co_return;
        batch = 0;
      }
    }
    // The task is added after the loop so that it starts with the restored count already in it.
    // With 40 walls of which 12 have a saved finish, it starts at 12 of 40.
    this->*kind.taskIndex = taskManager->AddTask(Task(kind.task, kind.count(r), applied));
    // Each kind starts a fresh batch, except that the last one carries over into the slots.
    if (&kind != &SurfaceKinds().back()) batch = 0;
  }
}

// One kind of slot: each slot takes its saved item, or shows its indicator's number and hides it;
// then the kind's task.
platform::Routine RestaurantManager::RestoreSlots(const SlotKind& kind, int& batch) {
  const platform::ObjectRef<RestaurantManager> self(this);
  std::vector<ResturantPlacableItems>& slots = restaurantData.*kind.slots;
  const std::optional<RestaurantPlacedItems>& saved = restaurantData.*kind.saved;
  std::int32_t& placed = this->*kind.placed;
  for (int b = 0; b < static_cast<int>(slots.size()); ++b) {
    ResturantPlacableItems& slot = slots[static_cast<std::size_t>(b)];
    // The saved list decides what the slot holds, replacing any item id authored in the scene. A
    // slot beyond the end of the list gets -1 and is handled as empty.
    slot.itemId = SavedEntry(saved, b);
    if (slot.itemId < 0) {
      if (slot.indicatorPos) {
        // The number is set before the indicator is hidden, so an indicator shown later already
        // knows which slot it stands for.
        if (auto* indicator = slot.indicatorPos->GetComponent<PlacableItem>()) indicator->SetObjectId(b);
        slot.indicatorPos->SetActive(false);
      }
      continue;
    }
    (this->*kind.spawn)(b);
    // Decorations use up the frame's batch but not the task's progress: four tables and one
    // decoration advance batch by 5 and placed by 4.
    if (!slot.holdsDecoration()) ++placed;
    if (++batch == kRestoredPerFrame) {
      co_await platform::NextFrame{};
      if (!self) co_return;
      batch = 0;
    }
  }
  // The decorations' slots are no part of the kind's task.
  this->*kind.taskId = taskManager->AddTask(Task(kind.task, TaskedSlotCount(slots), placed));
}

// 17. Shortcut thresholds.
void RestaurantManager::SetShortcutThresholds() {
  // The thresholds are whole numbers stored as floats and compared with == against converted
  // counters. That comparison is exact as long as both stay within the whole numbers a float can
  // represent, up to 16777216.
  floorPercentage = static_cast<float>(Calculate5PercentOfFloor());
  ceillingPercentage = static_cast<float>(Calculate5PercentOfCeilling());
  wallPercentage = static_cast<float>(Calculate5PercentOfWall());
  trashPercentage = static_cast<float>(Calculate5PercentOfActiveTrash());
  stainsPercentage = static_cast<float>(Calculate5PercentOfActiveStains());
}

void RestaurantManager::ApplyWallTexture(int _objectId) {
  ApplySavedFinish(restaurantData.walls, restaurantData.wallIndexes, _objectId);
}
void RestaurantManager::ApplyFloorTexture(int _objectId) {
  ApplySavedFinish(restaurantData.floors, restaurantData.floorIndexes, _objectId);
}
void RestaurantManager::ApplyCeilingTexture(int _objectId) {
  ApplySavedFinish(restaurantData.ceilings, restaurantData.ceilingIndexes, _objectId);
}

namespace {

// Steps 1 to 4 of putting a saved item back: the new object in the slot, the indicator hidden.
platform::SceneObject* PutBack(platform::World& world, ResturantPlacableItems& slot) {
  const ItemData* item = FindItem(static_cast<CategoryName>(slot.categoryName), slot.subCatId, slot.itemId);
  if (!item || !item->itemPrefab) return nullptr;
  platform::SceneObject* indicator = slot.indicatorPos.get();
  if (!indicator) {
    platform::log::Warn("a restaurant slot for \"" + item->itemName + "\" has no indicatorPos; the item is not put back");
    return nullptr;
  }
  // The new object shares the indicator's parent, so copying the local position, rotation and
  // scale is enough to put it exactly where the indicator stands.
  platform::SceneObject* placed = world.Instantiate(item->itemPrefab.get(), indicator->parent());
  if (!placed) return nullptr;
  slot.placeObjectRef = placed;
  placed->SetLocalPosition(indicator->localPosition());
  placed->SetLocalRotation(indicator->localRotation());
  placed->SetLocalScale(indicator->localScale());
  indicator->SetActive(false);
  return placed;
}

}  // namespace

void RestaurantManager::SpawnRestaurantPlacableItem(int _placableItemId) {
  if (_placableItemId < 0 || _placableItemId >= static_cast<int>(restaurantData.placableItems.size())) return;
  platform::SceneObject* placed =
      PutBack(world(), restaurantData.placableItems[static_cast<std::size_t>(_placableItemId)]);
  if (!placed) return;
  // The object id is the slot's index, not the catalogue id, so that the item can later be traced
  // back to its slot.
  if (auto* item = placed->GetComponent<PlacableItem>()) item->SetObjectId(_placableItemId);
  const bool decoration = restaurantData.placableItems[static_cast<std::size_t>(_placableItemId)].holdsDecoration();
  // Only non-decorations are offered as dining tables. Without this test a restored decoration
  // would join the list of available tables.
  if (DiningTables::instance && !decoration) DiningTables::instance->availableTables.emplace_back(placed);
  // A restored table stays where it stands.
  if (auto* furniture = placed->GetComponent<Furniture>()) furniture->isPickableItem = false;
  if (auto* body = placed->GetComponent<platform::RigidBody>()) body->isKinematic = true;
  if (decoration) StandDecoration(placed);
}

void RestaurantManager::StandDecoration(platform::SceneObject* piece) {
  if (!piece) return;
  piece->SetLayer(platform::kIgnoreRaycastLayer);
  if (auto* collider = piece->GetComponent<platform::Collider>()) collider->SetEnabled(true);
}

// Counts from the saved list, not from objects in the scene. The two lists may differ in length,
// so both are checked; for decoration slots with entries 4, -1 and 0 the result is 2.
int RestaurantManager::DecorationsPlaced() const {
  const Restaurant& r = restaurantData;
  int count = 0;
  for (std::size_t i = 0; i < r.placableItems.size(); ++i)
    if (r.placableItems[i].holdsDecoration() && r.placedItemIndexes && i < r.placedItemIndexes->itemIds.size() &&
        r.placedItemIndexes->itemIds[i] >= 0)
      ++count;
  return count;
}

// Unlike furniture, kitchen items join no table list and keep their own rigid body and pickable
// settings. Only the direct children of a crockery shelf are released to physics.
void RestaurantManager::SpawnRestaurantKitchenItem(int _placableItemId) {
  if (_placableItemId < 0 || _placableItemId >= static_cast<int>(restaurantData.placableKitchenEquipments.size()))
    return;
  platform::SceneObject* placed =
      PutBack(world(), restaurantData.placableKitchenEquipments[static_cast<std::size_t>(_placableItemId)]);
  if (!placed) return;
  // The crockery on a restored shelf falls under physics.
  if (auto* furniture = placed->GetComponent<Furniture>(); furniture && furniture->isCrockeryShelf)
    for (int c = 0; c < placed->childCount(); ++c)
      if (auto* body = placed->GetChild(c)->GetComponent<platform::RigidBody>()) body->isKinematic = false;
  if (auto* item = placed->GetComponent<PlacableItem>()) item->SetObjectId(_placableItemId);
}

// One empty entry decides the result: 3, 0, 7 leaves the flag true, while 3, -1, 7 sets it true
// and then false at the second entry. A missing or empty list leaves the flag as it was.
void RestaurantManager::AllKitchenEquipmentPlaced() {
  if (!restaurantData.placedKitchenEquipments) return;
  for (std::int32_t id : restaurantData.placedKitchenEquipments->itemIds) {
    if (id < 0) {
      restaurantData.allKitchenEquipmentsPlaced = false;
      return;
    }
    restaurantData.allKitchenEquipmentsPlaced = true;
  }
}

// Passing unscaled time keeps the save interval independent of any slowing or stopping of game
// time.
void RestaurantManager::LateUpdate() { restaurantData.SaveIfChanged(world().clock().unscaledTime); }

// Readiness is read before the sign board's own task is advanced, and that earlier answer is
// returned. When tasks remain open nothing changes and nothing is marked for saving.
bool RestaurantManager::OpenRestaurant() {
  if (!taskManager) return false;
  const bool ready = taskManager->AreAllTasksCompleted();
  if (ready) {
    taskManager->OnUpdateTask(dayStartIndex);
    restaurantData.MarkChanged();
  }
  return ready;
}

void RestaurantManager::DisableAllGameObjects(std::span<const platform::ObjectRef<platform::SceneObject>> objects) {
  for (const auto& o : objects)
    if (o) o->SetActive(false);
}

void RestaurantManager::EnableNearestGameObject(std::span<const platform::ObjectRef<platform::SceneObject>> objects) {
  if (objects.empty()) return;
  // Switching the whole group off first means at most one trigger of the group is active
  // afterwards, even when an earlier offer was never taken up.
  DisableAllGameObjects(objects);
  platform::SceneObject* player = GameController::instance ? GameController::instance->player.get() : nullptr;
  const glm::vec3 from = player ? player->position() : glm::vec3(0.0f);
  platform::SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& o : objects) {
    if (!o) continue;
    const float distance = glm::distance(from, o->position());
    // The strict comparison gives ties to the earlier object: distances 7, 3 and 3 pick the
    // second. Without a player, distances are measured from the world origin.
    if (distance < best) {
      best = distance;
      nearest = o.get();
    }
  }
  if (nearest) nearest->SetActive(true);
}

// With 50 walls the threshold is 3, so each third painted wall brings an offer and ReqForWallRV
// restarts the count. The counter is at least 1 when compared, so a threshold of 0, as before
// start-up ends, never matches.
void RestaurantManager::AddInPaintWallsCounter() {
  ++wallPaintAppliedCounter;
  ++reqWallCountForRV;
  if (wallPercentage == static_cast<float>(reqWallCountForRV)) ReqForWallRV();
  UpdateTask(wallTaskIndex);
}

void RestaurantManager::AddInPaintFloorsCounter() {
  ++floorPaintAppliedCounter;
  ++reqFloorCountForRV;
  if (floorPercentage == static_cast<float>(reqFloorCountForRV)) ReqForFloorRv();
  UpdateTask(floorTaskIndex);
}

void RestaurantManager::AddInPaintCeilsCounter() {
  ++ceilPaintAppliedCounter;
  ++reqCeillingCountForRV;
  if (ceillingPercentage == static_cast<float>(reqCeillingCountForRV)) ReqForCeillingRv();
  UpdateTask(ceilingTaskIndex);
}

// Records the new finish in the save only; the look, the counters and the task are not touched
// here. The file is written later, through LateUpdate.
void RestaurantManager::UpdateWallTexture(int _objectId, int _itemId) {
  SetSaved(restaurantData.wallIndexes, _objectId, _itemId);
  restaurantData.MarkChanged();
}
void RestaurantManager::UpdateFloorTexture(int _objectId, int _itemId) {
  SetSaved(restaurantData.floorIndexes, _objectId, _itemId);
  restaurantData.MarkChanged();
}
void RestaurantManager::UpdateCeilingTexture(int _objectId, int _itemId) {
  SetSaved(restaurantData.ceilingIndexes, _objectId, _itemId);
  restaurantData.MarkChanged();
}

std::int32_t RestaurantManager::SavedTrashCleanCount() const {
  return restaurantData.restaurantProps ? restaurantData.restaurantProps->trashCleanCount : 0;
}
std::int32_t RestaurantManager::SavedStainsCleanCount() const {
  return restaurantData.restaurantProps ? restaurantData.restaurantProps->stainsCleanCount : 0;
}

// Only the number of cleaned pieces is saved, not which ones. With 3 saved, the first three to
// register get false (3 < 1, 3 < 2, 3 < 3) and the fourth gets true, so the order of registration
// decides which pieces are hidden.
bool RestaurantManager::OnTrashInitialized() {
  ++trashCount;
  UpdateTotalTask(trashTaskIndex, 1);
  return SavedTrashCleanCount() < trashCount;
}

bool RestaurantManager::OnStainInitialized() {
  ++stainsCount;
  UpdateTotalTask(stainTaskIndex, 1);
  return SavedStainsCleanCount() < stainsCount;
}

void RestaurantManager::OnRemoveTrash() {
  // The saturating add holds the count at its largest value instead of overflowing. trashCount is
  // left alone, as it is the total that registered and not what remains.
  if (auto& props = restaurantData.restaurantProps) props->trashCleanCount = SaturatingAdd(props->trashCleanCount, 1);
  restaurantData.MarkChanged();
  ++reqTrashCountRv;
  if (trashPercentage == static_cast<float>(reqTrashCountRv)) ReqForTrashRv();
  UpdateTask(trashTaskIndex);
}

void RestaurantManager::OnRemoveStain() {
  if (auto& props = restaurantData.restaurantProps) props->stainsCleanCount = SaturatingAdd(props->stainsCleanCount, 1);
  restaurantData.MarkChanged();
  ++reqStainsCountRv;
  if (stainsPercentage == static_cast<float>(reqStainsCountRv)) ReqForStainsRv();
  UpdateTask(stainTaskIndex);
}

std::int32_t RestaurantManager::FivePercentOf(std::int32_t n) {
  // Rounding the product to float matters: 0.05f is slightly more than 0.05, so a wider product
  // for 20 would lie just above 1 and round up to 2. As a float it is exactly 1, while 21 gives 2
  // and 0 gives 0.
  const float product = static_cast<float>(n) * 0.05f;
  return static_cast<std::int32_t>(std::ceil(product));
}

// Asking for a threshold also restarts that offer's count, so calling this or its siblings during
// play discards the progress made towards the next offer.
std::int32_t RestaurantManager::Calculate5PercentOfFloor() {
  reqFloorCountForRV = 0;
  return FivePercentOf(restaurantData.floorCount());
}
std::int32_t RestaurantManager::Calculate5PercentOfWall() {
  reqWallCountForRV = 0;
  return FivePercentOf(restaurantData.wallCount());
}
std::int32_t RestaurantManager::Calculate5PercentOfCeilling() {
  reqCeillingCountForRV = 0;
  return FivePercentOf(restaurantData.ceilingCount());
}
std::int32_t RestaurantManager::Calculate5PercentOfActiveTrash() {
  reqTrashCountRv = 0;
  return FivePercentOf(ChildCount(restaurantData.trashObjectsPrefab));
}
std::int32_t RestaurantManager::Calculate5PercentOfActiveStains() {
  reqStainsCountRv = 0;
  const std::int32_t threshold = FivePercentOf(ChildCount(restaurantData.wallStainsPrefab));
  // Stains get a threshold of at least 1, so even an empty container yields an offer on each
  // removal. Trash has no such minimum, and its threshold of 0 never matches.
  return threshold < 1 ? 1 : threshold;
}

void RestaurantManager::ReqForWallRV() {
  reqWallCountForRV = 0;
  EnableNearestGameObject(restaurantData.wallRvTrigger);
}
void RestaurantManager::ReqForFloorRv() {
  reqFloorCountForRV = 0;
  EnableNearestGameObject(restaurantData.floorRvTriggers);
}
void RestaurantManager::ReqForCeillingRv() {
  reqCeillingCountForRV = 0;
  EnableNearestGameObject(restaurantData.ceillingRvTrigger);
}
void RestaurantManager::ReqForTrashRv() {
  reqTrashCountRv = 0;
  EnableNearestGameObject(restaurantData.trashRvTriggers);
}
void RestaurantManager::ReqForStainsRv() {
  reqStainsCountRv = 0;
  EnableNearestGameObject(restaurantData.wallStainsRvTrigger);
}

// Hides the triggers of all five groups but leaves the progress counters as they are, so the next
// offers come no later than they would have.
void RestaurantManager::DisableActiveRvTriggers() {
  DisableAllGameObjects(restaurantData.wallRvTrigger);
  DisableAllGameObjects(restaurantData.floorRvTriggers);
  DisableAllGameObjects(restaurantData.ceillingRvTrigger);
  DisableAllGameObjects(restaurantData.trashRvTriggers);
  DisableAllGameObjects(restaurantData.wallStainsRvTrigger);
}

void RestaurantManager::UpdateTask(std::int32_t index) {
  if (taskManager) taskManager->OnUpdateTask(index);
}

// Before start-up has created the task list the update is dropped, but the registration is not
// lost: trashCount or stainsCount has already risen and is used as the total when the task is
// added.
void RestaurantManager::UpdateTotalTask(std::int32_t index, int value) {
  if (taskManager) taskManager->UpdateTotalTaskCount(index, value);
}

namespace {

// Layer 0 is the default layer, which the interaction ray hits; ray casts skip layer 2.
constexpr int kTargetableLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;

template <class Surface>
void SetSurfaceLayers(const std::vector<platform::ObjectRef<Surface>>& surfaces, int layer) {
  for (const auto& surface : surfaces)
    if (surface) surface->object()->SetLayer(layer);
}

}  // namespace

// Empty hands take all three kinds out of the ray's reach, and a paint tool brings back only its
// own. Tool states never lower the other kinds, so that depends on passing through EmptyHand; the
// shower and the dustbin change no layers.
void RestaurantManager::SetPaintableSurfaceLayers(PlayerState state) {
  const Restaurant& r = restaurantData;
  switch (state) {
    case PlayerState::EmptyHand:
      SetSurfaceLayers(r.walls, kIgnoreRaycastLayer);
      SetSurfaceLayers(r.floors, kIgnoreRaycastLayer);
      SetSurfaceLayers(r.ceilings, kIgnoreRaycastLayer);
      break;
    case PlayerState::WallBrush: SetSurfaceLayers(r.walls, kTargetableLayer); break;
    case PlayerState::FloorHammer: SetSurfaceLayers(r.floors, kTargetableLayer); break;
    case PlayerState::CeilingBrushRod: SetSurfaceLayers(r.ceilings, kTargetableLayer); break;
    case PlayerState::waterShower:
    case PlayerState::Dustbin: break;
  }
}

// The cast is unchecked, so a second class derived from Diner would make it invalid. A controller
// without an active restaurant gives null, just as a missing controller does.
RestaurantManager* ActiveRestaurant() {
  GameController* controller = GameController::instance.get();
  // RestaurantManager is the one kind of Diner.
  return controller ? static_cast<RestaurantManager*>(controller->activeRestaurant.get()) : nullptr;
}

}  // namespace game
