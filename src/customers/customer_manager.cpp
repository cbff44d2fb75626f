/*
 * Keeps guests coming while the day runs: Update counts a timer down, and PlaceNewOrder pairs a
 * free counter place with a free table, spawns a customer and marks both taken. The customer
 * carries both indices, and OnRemoveCustomerFromCounter uses them to release the pair and try
 * again at once. Counter occupancy lives in trays, but table occupancy lives on each placed
 * table's Furniture, reached through TableRecord. Indices into trays and availableTables must
 * therefore keep their meaning while a customer holds them. Update also gives newly placed tables
 * their footprints, whether or not the day is running.
 */
#include "customers/customer_manager.h"

#include <memory>
#include <string>

#include "customers/customer.h"
#include "customers/customer_random.h"
#include "customers/sign_board.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/furniture.h"

namespace game {
namespace {

constexpr float kFirstSpawnMin = 5.0f;
constexpr float kFirstSpawnMax = 10.0f;
// Wait after an attempt that spawned nobody, used in place of the minCustomerDelay to
// maxCustomerDelay range.
constexpr float kBlockedRetryMin = 8.0f;
constexpr float kBlockedRetryMax = 12.0f;
constexpr float kReopenDelaySeconds = 5.0f;

// The sign is tested before the cast, because -1 turned into std::size_t would become a huge
// number.
bool Inside(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

void CustomerManager::Awake() {
  // The base class pointer is set only when the claim succeeds, so a rejected duplicate does not
  // replace it.
  if (platform::ClaimSingleInstance(this, instance)) DiningTables::instance = this;
}

void CustomerManager::Start() {
  for (const CustomerTray& tray : trays)
    if (tray.trayOnCounter) tray.trayOnCounter->SetActive(false);
  // Covers a board that was already open before this component started; otherwise
  // SignBoard::RestaurantOpen makes the call. The method is named by a string, so renaming it
  // means changing this text too.
  if (SignBoard::instance && SignBoard::instance->isRestaurantOpen) Invoke("StartToPlaceOrder", kReopenDelaySeconds);
}

void CustomerManager::Update() {
  // Tables are added by the furniture slots and the restaurant's start-up; a size check is all
  // it takes to notice one.
  if (availableTables.size() != tablesBlocked_) BlockPlacedTables();
  // Footprints are handled above this return, so tables placed while the restaurant is closed get
  // theirs as well.
  if (!canSpawnCustomers) return;
  customerDelayTimer -= world().deltaTime();
  // PlaceNewOrder sets a new delay on every path, which keeps this from firing again on each
  // following frame.
  if (customerDelayTimer < 0.0f) PlaceNewOrder();
}

void CustomerManager::StartToPlaceOrder() {
  canSpawnCustomers = true;
  customerDelayTimer = customer_random::Range(kFirstSpawnMin, kFirstSpawnMax);
}

void CustomerManager::PlaceNewOrder() {
  if (customerCount < maxCustomers) {
    // This delay survives only if a customer is spawned and the method returns early; every other
    // path overwrites it at the bottom.
    customerDelayTimer = customer_random::Range(minCustomerDelay, maxCustomerDelay);
    const int trayIndex = GetAvailableTrayIndex();
    const int tableIndex = GetAvailableTableIndex();
    // Nothing has been reserved yet. Either index may be -1, and then the attempt falls through to
    // the retry delay.
    if (trayIndex >= 0 && tableIndex >= 0) {
      if (customerSpawnPoints.empty() || customers.empty()) {
        platform::log::Warn(object()->name() + ": CustomerManager needs customerSpawnPoints and customers to spawn anyone");
      } else {
        // Advanced before the spawn is known to work, so a failed attempt leaves a gap in the
        // order numbers.
        ++orderNumber;
        // The integer Range excludes its upper end, so passing size() gives a valid index; the
        // empty lists were ruled out above.
        const auto& spawn = customerSpawnPoints[static_cast<std::size_t>(
            customer_random::Range(0, static_cast<int>(customerSpawnPoints.size())))];
        const auto& tpl = customers[static_cast<std::size_t>(customer_random::Range(0, static_cast<int>(customers.size())))];
        if (!spawn || !tpl) {
          platform::log::Warn(object()->name() + ": CustomerManager has an empty spawn point or customer template");
        } else {
          platform::SceneObject* spawned = world().Instantiate(tpl.get(), spawn->position(), spawn->rotation(), object());
          Customer* customer = spawned ? spawned->GetComponent<Customer>() : nullptr;
          if (!customer) {
            platform::log::Warn("customer template '" + tpl.name + "' has no Customer component");
            // The place and the table are still unmarked here, so dropping the spawned object
            // leaves no reservation behind.
            platform::Destroy(spawned);
          } else {
            customer->InitializeCustomer(trayIndex, tableIndex, orderNumber);
            trays[static_cast<std::size_t>(trayIndex)].isCounterOccupied = true;
            // Relies on GetAvailableTableIndex returning only indices that have a record.
            TableRecord(tableIndex)->isOccupied = true;
            ++customerCount;
            return;
          }
        }
      }
    }
  }
  // Reached when the limit is hit, no place or table is free, or the spawn failed.
  customerDelayTimer = customer_random::Range(kBlockedRetryMin, kBlockedRetryMax);
}

int CustomerManager::GetAvailableTrayIndex() {
  // With places 0 and 2 free, place 0 is taken first for certain, then place 2 replaces it with
  // chance 1/2. If none is free, -1 remains.
  int chosen = -1;
  int freeSeen = 0;
  for (std::size_t i = 0; i < trays.size(); ++i) {
    if (trays[i].isCounterOccupied) continue;
    ++freeSeen;
    // Keeping the k-th free place with chance 1/k leaves each one equally likely.
    if (customer_random::Range(0, freeSeen) == 0) chosen = static_cast<int>(i);
  }
  return chosen;
}

int CustomerManager::GetAvailableTableIndex() {
  for (std::size_t i = 0; i < availableTables.size(); ++i) {
    const TableInfo* record = TableRecord(static_cast<int>(i));
    // Tables fill in list order, unlike the random counter places. An entry without a record is
    // passed over rather than treated as free.
    if (record && !record->isOccupied) return static_cast<int>(i);
  }
  return -1;
}

void CustomerManager::OnRemoveCustomerFromCounter(int _trayId, int _tabkeId) {
  // The count stops at zero, and the two indices below are checked separately, so one bad index
  // does not keep the other from being freed.
  if (customerCount > 0) --customerCount;
  if (Inside(_trayId, trays.size())) trays[static_cast<std::size_t>(_trayId)].isCounterOccupied = false;
  if (TableInfo* record = TableRecord(_tabkeId)) record->isOccupied = false;
  // Must come after the releases, so that the freed place and table can be chosen in this very
  // attempt.
  if (canSpawnCustomers) PlaceNewOrder();
}

platform::SceneObject* CustomerManager::GetUnoccupiedTray(int _trayID) const {
  if (!Inside(_trayID, trays.size())) return nullptr;
  // Returns the stand point whatever the occupancy flags say; null here means a bad index or an
  // unset reference.
  return trays[static_cast<std::size_t>(_trayID)].customerStandPoint.get();
}

// Gives null for a bad index, a table object that is gone, or one without Furniture. The pointer
// leads into the Furniture component itself, so writes change the table's own state and it must
// not outlive that component.
TableInfo* CustomerManager::TableRecord(int tableIndex) const {
  if (!Inside(tableIndex, availableTables.size())) return nullptr;
  platform::SceneObject* table = availableTables[static_cast<std::size_t>(tableIndex)].get();
  Furniture* furniture = table ? table->GetComponent<Furniture>() : nullptr;
  return furniture ? &furniture->tables : nullptr;
}

void CustomerManager::OnUpdatePlayerLevel() {
  // Overwrites the authored limits with the same values on every call. A countdown already running
  // is not altered; the new range applies from the next spawn attempt.
  maxCustomers = 8;
  minCustomerDelay = 20.0f;
  maxCustomerDelay = 30.0f;
}

void CustomerManager::ResetTray(int trayIndex) {
  if (!Inside(trayIndex, trays.size())) return;
  CustomerTray& tray = trays[static_cast<std::size_t>(trayIndex)];
  tray.isCounterOccupied = false;
  tray.isOccupied = false;
  // Drops the tray reference along with both flags, while customerStandPoint stays set.
  tray.trayOnCounter.reset();
}

void CustomerManager::OnRemoveCustomerFromTable(int _tableId) {
  if (!Inside(_tableId, tables.size())) return;
  --customerCount;
  // Works on the manager's own tables list, whereas OnRemoveCustomerFromCounter frees the record
  // on the placed table.
  tables[static_cast<std::size_t>(_tableId)].isOccupied = false;
  tables[static_cast<std::size_t>(_tableId)].tableCustomer.reset();
  if (canSpawnCustomers) PlaceNewOrder();
}

platform::SceneObject* CustomerManager::GetTableSittingPoint(int _tableId) const {
  if (!Inside(_tableId, tables.size())) return nullptr;
  // The index has to fit both lists: tables is checked above, and TableRecord checks
  // availableTables, where the point is read.
  const TableInfo* record = TableRecord(_tableId);
  return record ? record->customerStandPoint.get() : nullptr;
}

platform::SceneObject* CustomerManager::GetCustomerStandPoint(int _tableId) const {
  if (!Inside(_tableId, tables.size())) return nullptr;
  return tables[static_cast<std::size_t>(_tableId)].customerStandPoint.get();
}

platform::SceneObject* CustomerManager::GetTableCustomer(int _tableId) const {
  if (!Inside(_tableId, tables.size())) return nullptr;
  return tables[static_cast<std::size_t>(_tableId)].tableCustomer.get();
}

// A table put on its slot has its own collider switched off (the interaction ray should not
// take it for a loose item), so the navigation mesh would not see it. Each placed table gets a
// solid stand-in of the same box on the ignored layer, which the mesh carves around.
void CustomerManager::BlockPlacedTables() {
  // Starts after the tables already handled: with 2 done and 4 listed, only indices 2 and 3 are
  // visited.
  for (std::size_t i = tablesBlocked_; i < availableTables.size(); ++i) {
    platform::SceneObject* table = availableTables[i].get();
    const auto* box = table ? table->GetComponent<platform::BoxCollider>() : nullptr;
    if (!box) continue;
    platform::SceneObject* footprint = world().CreateObject("Table Footprint " + std::to_string(i), object());
    footprint->SetLayer(platform::kIgnoreRaycastLayer);
    footprint->SetPositionAndRotation(table->position(), table->rotation());
    // The table's world scale becomes a local scale here, so the two boxes match as long as the
    // parent object is itself unscaled.
    footprint->SetLocalScale(table->lossyScale());
    // Shaped before it joins the physics world, which reads the shape when it is added.
    auto blocker = std::make_unique<platform::BoxCollider>();
    blocker->size = box->size;
    blocker->center = box->center;
    footprint->AddComponentPtr(std::move(blocker));
    footprints_.emplace_back(footprint);
  }
  // Entries skipped for lack of a box count as handled too; otherwise Update would call this
  // method every frame.
  tablesBlocked_ = availableTables.size();
}

}  // namespace game
