/*
 * Tells the platform's component registry about the customer flow's components, so that text names
 * lead to C++ types, fields and methods. One function does it all: it first names the values of
 * the status enum, then registers each component through a chain of member pointers. The strings
 * are separate from the identifiers: renaming a member fails to compile until its pointer is
 * changed here, but nothing checks the string beside it.
 */
#include "customers/career_day.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/deliverd_tray.h"
#include "customers/door_open.h"
#include "customers/sign_board.h"
#include "kitchen/tray.h"
#include "platform/scene/registry.h"
#include "platform/ui/widgets.h"

namespace game {

void RegisterCustomerComponents(platform::ComponentRegistry& registry) {
  // Covers all seven statuses, including idle at -1; a new enum value needs its own pair here to
  // have a name.
  platform::RegisterEnumNames<CustomerStatus>({{"idle", CustomerStatus::idle},
                                               {"movingIn", CustomerStatus::movingIn},
                                               {"waitForOrder", CustomerStatus::waitForOrder},
                                               {"movingOut", CustomerStatus::movingOut},
                                               {"orderServed", CustomerStatus::orderServed},
                                               {"eating", CustomerStatus::eating},
                                               {"moving", CustomerStatus::moving}});
  // Run-time counters and canSpawnCustomers are left out, so they begin at their in-class
  // defaults. The three methods take no arguments.
  registry.Register<CustomerManager>("CustomerManager")
      .Field("maxCustomers", &CustomerManager::maxCustomers)
      .Field("minCustomerDelay", &CustomerManager::minCustomerDelay)
      .Field("maxCustomerDelay", &CustomerManager::maxCustomerDelay)
      .Field("customerSpawnPoints", &CustomerManager::customerSpawnPoints)
      .Field("customers", &CustomerManager::customers)
      .Field("tables", &CustomerManager::tables)
      .Field("trays", &CustomerManager::trays)
      .Method("StartToPlaceOrder", &CustomerManager::StartToPlaceOrder)
      .Method("PlaceNewOrder", &CustomerManager::PlaceNewOrder)
      .Method("EndDay", &CustomerManager::EndDay);
  // The counter place, table and order number are not listed, since InitializeCustomer receives
  // them for each visit.
  registry.Register<Customer>("Customer")
      .Field("orderitemSprites", &Customer::orderitemSprites)
      .Field("orderItemIds", &Customer::orderItemIds)
      .Field("status", &Customer::status)
      .Field("trayPlacingPoint", &Customer::trayPlacingPoint)
      .Field("payPopup", &Customer::payPopup)
      .Field("paySound", &Customer::paySound)
      .Method("ResetSitPosition", &Customer::ResetSitPosition)
      .Method("OnCompleteEating", &Customer::OnCompleteEating);
  // Its own two members are links set at run time by SetCustomerAndTray, so no field is added
  // here.
  registry.Register<DeliverdTray>("DeliverdTray").Inherits<InteractableObjects>();
  // Both angles are absolute local yaw in degrees, not offsets from the starting pose. smooth is
  // swing progress per second: at 2 a swing takes about half a second. Start clears isLock when
  // the Tutorial setting is 1, whatever value was set here.
  registry.Register<DoorOpen>("DoorOpen")
      .Inherits<InteractableObjects>()
      .Field("isLock", &DoorOpen::isLock)
      .Field("doorOpenAngle", &DoorOpen::doorOpenAngle)
      .Field("doorCloseAngle", &DoorOpen::doorCloseAngle)
      .Field("smooth", &DoorOpen::smooth)
      .Field("doorSound", &DoorOpen::doorSound)
      .Field("detectionRadius", &DoorOpen::detectionRadius)
      .Field("customerTag", &DoorOpen::customerTag);
  registry.Register<SignBoard>("SignBoard").Inherits<InteractableObjects>();
  registry.Register<CareerDay>("CareerDay")
      .Field("patienceSeconds", &CareerDay::patienceSeconds)
      .Field("patiencePerMakingSecond", &CareerDay::patiencePerMakingSecond)
      .Field("patiencePerDecoration", &CareerDay::patiencePerDecoration)
      .Field("quickServeShare", &CareerDay::quickServeShare)
      .Field("quickServeTip", &CareerDay::quickServeTip)
      .Field("xpPerOrder", &CareerDay::xpPerOrder)
      .Field("xpQuickBonus", &CareerDay::xpQuickBonus)
      .Field("levelThresholds", &CareerDay::levelThresholds)
      .Field("startMaxCustomers", &CareerDay::startMaxCustomers)
      .Field("startMinCustomerDelay", &CareerDay::startMinCustomerDelay)
      .Field("startMaxCustomerDelay", &CareerDay::startMaxCustomerDelay)
      .Method("OpenDay", &CareerDay::OpenDay)
      .Method("CloseDay", &CareerDay::CloseDay);
}

}  // namespace game
