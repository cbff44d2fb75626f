#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

namespace game {

// The shelf side of the grocery stock, for the kitchen's shelf items: with the item in stock and
// the kitchen complete, a fresh ingredient is created at the shelf object's pose, one unit is used
// up and the new object is returned (the caller hands it its slots and picks it up). An empty
// stock opens the store on the groceries; an incomplete kitchen shows an instruction. Returns none
// in both cases, and when there is no template for the item.
platform::SceneObject* TakeGroceryFromShelf(int itemId, const platform::SceneObject& shelfObject);

inline constexpr const char* kKitchenNotReadyInstruction = "Place All Kitchen Equipments First!";

}  // namespace game
