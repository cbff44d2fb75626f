#pragma once

#include <cstddef>
#include <vector>

#include "core/dining_tables.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "player/table_info.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

struct TableInfo;

// A counter place: where a customer stands to order and the delivery spot in front of it.
struct CustomerTray {
  platform::ObjectRef<platform::SceneObject> customerStandPoint;
  platform::ObjectRef<platform::SceneObject> trayOnCounter;  // carries a DeliverdTray
  bool isCounterOccupied = false;
  bool isOccupied = false;

  static void Describe(platform::FieldTable<CustomerTray>& t) {
    t.Field("customerStandPoint", &CustomerTray::customerStandPoint)
        .Field("trayOnCounter", &CustomerTray::trayOnCounter)
        .Field("isCounterOccupied", &CustomerTray::isCounterOccupied)
        .Field("isOccupied", &CustomerTray::isOccupied);
  }
};

// A table record held by the manager itself: the same record a placed table carries on its
// Furniture. The flow seats customers at the placed tables' own records; these serve the idle
// look-ups only.
using CustomerTable = TableInfo;

// The flow of guests in the gameplay scene. While the day runs (canSpawnCustomers, switched on
// at the sign board) it spawns a customer on a randomised timer whenever a counter place and a
// placed table are free, and takes the place and the table back when the customer leaves.
class CustomerManager : public DiningTables {
 public:
  static inline platform::ObjectRef<CustomerManager> instance;

  // Authored.
  int maxCustomers = 3;
  float minCustomerDelay = 10.0f;
  float maxCustomerDelay = 20.0f;
  std::vector<platform::ObjectRef<platform::SceneObject>> customerSpawnPoints;
  std::vector<platform::TemplateRef> customers;
  std::vector<CustomerTable> tables;
  std::vector<CustomerTray> trays;

  float customerDelayTimer = 0.0f;
  bool canSpawnCustomers = false;
  int customerCount = 0;
  int orderNumber = 0;
  int totalCustomers = 0;
  int totalCashEarned = 0;
  int totalSatisfiedCustomer = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Opens the day: spawning on, the first attempt 5 to 10 seconds from now.
  void StartToPlaceOrder();
  // The spawn attempt; every call restarts the timer.
  void PlaceNewOrder();
  // A free counter place chosen uniformly, or -1.
  int GetAvailableTrayIndex();
  // The first placed table that is free, or -1.
  int GetAvailableTableIndex();
  // Frees the counter place and the table; while spawning, tries the next customer at once.
  void OnRemoveCustomerFromCounter(int _trayId, int _tabkeId);
  platform::SceneObject* GetUnoccupiedTray(int _trayID) const;
  // The seating record of a placed table, or none.
  TableInfo* TableRecord(int tableIndex) const;

  void EndDay() { canSpawnCustomers = false; }
  bool IsDayEnded() const { return !canSpawnCustomers; }
  void OnUpdatePlayerLevel();
  void UpdateTotalCustomers() { ++totalCustomers; }
  void UpdateSatisfiedCustomers() { ++totalSatisfiedCustomer; }
  void UpdateTotalEarning(int _price) { totalCashEarned += _price; }
  int GetTotalCustomers() const { return totalCustomers; }
  int GetTotalSatisfiedCustiomers() const { return totalSatisfiedCustomer; }
  int GetTotalEarning() const { return totalCashEarned; }

  // Kept for the manager's own table records; no flow of the game calls them.
  void ResetTray(int trayIndex);
  void OnRemoveCustomerFromTable(int _tableId);
  platform::SceneObject* GetTableSittingPoint(int _tableId) const;
  platform::SceneObject* GetCustomerStandPoint(int _tableId) const;
  platform::SceneObject* GetTableCustomer(int _tableId) const;

  // Obstacles standing in for the placed tables on the navigation mesh (see BlockPlacedTables).
  const std::vector<platform::ObjectRef<platform::SceneObject>>& tableFootprints() const { return footprints_; }

 private:
  void BlockPlacedTables();

  std::size_t tablesBlocked_ = 0;
  std::vector<platform::ObjectRef<platform::SceneObject>> footprints_;
};

void RegisterCustomerComponents(platform::ComponentRegistry& registry);

}  // namespace game
