#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The step texts of the two recipes, authored with the recipe panels.
class RecipeInstruction : public platform::Component {
 public:
  static inline platform::ObjectRef<RecipeInstruction> instance;

  std::vector<std::string> friesRecipeInstructions;
  std::vector<std::string> burgerRecipeInstructions;

  void Awake() override;
};

}  // namespace game
