#pragma once

#include "core/catalogue.h"
#include "platform/scene/component.h"

namespace platform {
class SceneObject;
}

namespace game {

// The catalogue record of a bought item, carried by the item itself from the moment it is put
// into the hands. A slot records what actually sits in it, even when a grocery was bought in
// between or a thrown item is picked up again later.
class PurchasedItemData : public platform::Component {
 public:
  ItemData item;
};

// The record of the item that is being placed: the item's own, else the one in the hands, else
// the last one bought. None when there is none of them.
const ItemData* ItemDataForPlacement(const platform::SceneObject* placed);

}  // namespace game
