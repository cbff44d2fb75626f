#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The placed dining tables that customers are shown to, in the order they were placed or
// restored. The restaurant's start-up and the furniture slots add to the list; the flow of guests
// (customers/CustomerManager, the one implementation) seats customers at them.
class DiningTables : public platform::Component {
 public:
  static inline platform::ObjectRef<DiningTables> instance;

  std::vector<platform::ObjectRef<platform::SceneObject>> availableTables;
};

}  // namespace game
