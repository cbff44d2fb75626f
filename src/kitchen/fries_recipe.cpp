/*
 * Publishes the recipe through friesRecipe on waking, where other kitchen code finds it.
 */
#include "kitchen/fries_recipe.h"

#include "platform/scene/world.h"

namespace game {

void FriesRecipe::Awake() { platform::ClaimSingleInstance(this, friesRecipe); }

}  // namespace game
