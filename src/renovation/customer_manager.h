#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The flow of guests. Restaurant start-up hands it the tables that stand in their slots again.
class CustomerManager : public platform::Component {
 public:
  static inline platform::ObjectRef<CustomerManager> instance;

  // Placed tables, in the order they were placed or restored.
  std::vector<platform::ObjectRef<platform::SceneObject>> availableTables;

  void Awake() override;
};

}  // namespace game
