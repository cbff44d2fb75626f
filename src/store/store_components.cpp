/*
 * Makes the store's component classes known to the scene registry under their names, with the
 * fields that can be set from scene data. Each slot base is registered ahead of the slot that
 * inherits from it, and that order should be kept when adding classes.
 */
#include "store/store_components.h"

#include "platform/scene/registry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"
#include "renovation/purchased_item_data.h"
#include "store/object_placing_indicator.h"
#include "store/ui_controller_store.h"

namespace game {

void RegisterStoreComponents(platform::ComponentRegistry& registry) {
  // The store's many fields are described in a function of their own, which receives this
  // registration.
  auto store = registry.Register<UIControllerStore>("UIControllerStore");
  DescribeStoreFields(store);

  registry.Register<ObjectPlacingIndicator>("ObjectPlacingIndicator").Inherits<Indicator>();
  registry.Register<Furniture_Indicator>("Furniture_Indicator")
      .Inherits<ObjectPlacingIndicator>()
      .Field("itemName", &Furniture_Indicator::itemName);
  registry.Register<KitchenEquipmentPlacing>("KitchenEquipmentPlacing").Inherits<Indicator>();
  registry.Register<KitchenEquipmentIndicator>("KitchenEquipmentIndicator")
      .Inherits<KitchenEquipmentPlacing>()
      .Field("itemName", &KitchenEquipmentIndicator::itemName);

  registry.Register<PurchasedItemData>("PurchasedItemData");
}

}  // namespace game
