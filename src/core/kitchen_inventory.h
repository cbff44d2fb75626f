#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace game {

// A count of one kitchen item.
struct ItemQuantityPair {
  int itemId = 0;
  int quantity = 0;

  static void Describe(platform::FieldTable<ItemQuantityPair>& t) {
    t.Field("itemId", &ItemQuantityPair::itemId).Field("quantity", &ItemQuantityPair::quantity);
  }
};

// The kitchen's registry of its shared tools and their home slots, and a list of item counts.
// One per gameplay scene.
class KitchenInventory : public platform::Component {
 public:
  static inline platform::ObjectRef<KitchenInventory> kitchenInventory;

  std::vector<ItemQuantityPair> kitchenBuyableItems;
  platform::ObjectRef<platform::SceneObject> PtatoPeeler;
  platform::ObjectRef<platform::SceneObject> knife;
  platform::ObjectRef<platform::SceneObject> tray;
  platform::ObjectRef<platform::SceneObject> cuttingBoard;
  platform::ObjectRef<platform::SceneObject> peelerIndicator;
  platform::ObjectRef<platform::SceneObject> knifeIndicator;
  platform::ObjectRef<platform::SceneObject> fryerBasketIndicator;
  platform::ObjectRef<platform::SceneObject> trayIndicator;

  void Awake() override;

  // Whether the first pair of that id holds at least `quantityNeeded`.
  bool IsItemAvailable(int itemId, int quantityNeeded) const;
  // Takes `quantityUsed` from the first pair of that id (the count may go below 0).
  void UseItem(int itemId, int quantityUsed);
  void AddItemToInventory(int itemId, int amount);
};

// The ingredient templates, indexed by the kitchen item's id. The most recently created one is
// the one in use.
class GroceryShelfItem : public platform::Component {
 public:
  static inline platform::ObjectRef<GroceryShelfItem> instnace;

  std::vector<platform::TemplateRef> groceryShelfItem;

  void Awake() override { instnace = this; }

  // The template for a kitchen item id, or none.
  const platform::SceneObject* TemplateFor(int itemId) const;
};

// Marks the shelf displays of the groceries.
class GroceryItems : public platform::Component {};

}  // namespace game
