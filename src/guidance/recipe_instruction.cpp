/*
 * Claims the shared instance through which the authored recipe texts are reached.
 */
#include "guidance/recipe_instruction.h"

#include "platform/scene/world.h"

namespace game {

void RecipeInstruction::Awake() { platform::ClaimSingleInstance(this, instance); }

}  // namespace game
