/*
 * Chooses which instruction the steps panel shows. AddTask hands out an id that callers keep for
 * later updates and completion, and activeTaskId_ marks the current choice. Finishing the active
 * task makes GetNextInstruction search the remaining list again.
 */
#include "guidance/instruction_task_manager.h"

#include "core/hud.h"
#include "guidance/recipe_instruction.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game {

void InstructionTaskManager::Awake() { platform::ClaimSingleInstance(this, instance); }

int InstructionTaskManager::AddTask(const std::string& _instruction, int _prority) {
  taskCounter_ += 1;
  // Ids count up from 1 and are not reused, which leaves -1 free to mean that no task is active.
  const int id = taskCounter_;
  instructionsTasks.Add(id, InstructionsData{_prority, _instruction});
  if (activeTaskId_ < 0) {
    GetNextInstruction();
  } else if (const InstructionsData* active = instructionsTasks.Find(activeTaskId_);
             active && active->prority < _prority) {
    // Takes over without repainting: the panel follows at the next choice or text update.
    activeTaskId_ = id;
  }
  return id;
}

void InstructionTaskManager::OnCompletionTasks(int _id) {
  if (!instructionsTasks.Remove(_id)) return;
  // Finishing a waiting task leaves the panel alone, and an id already removed was ignored above.
  if (_id == activeTaskId_) GetNextInstruction();
}

void InstructionTaskManager::UpdateTaskInstruction(int _taskId, const std::string& _task) {
  InstructionsData* entry = instructionsTasks.Find(_taskId);
  if (!entry) return;
  // The text is stored even for a waiting task, so it is current when that task's turn comes.
  entry->headings = _task;
  if (_taskId == activeTaskId_) ShowOnStepsPanel(_task);
}

void InstructionTaskManager::GetNextInstruction() {
  int bestId = -1;
  const InstructionsData* bestData = nullptr;
  for (const auto& [id, data] : instructionsTasks)
    if (!bestData || data.prority > bestData->prority) {
      bestId = id;
      bestData = &data;
    }
  // An empty list stores -1 here, which makes the next AddTask choose and paint at once.
  activeTaskId_ = bestId;
  ShowOnStepsPanel(bestData ? bestData->headings : std::string(kNoInstructionText));
}

void InstructionTaskManager::ShowOnStepsPanel(const std::string& text) {
  // Without a Hud the text is dropped, but the active id is still kept.
  if (Hud::instance) Hud::instance->UpdateStepsInstructions(text);
}

void RegisterGuidanceComponents(platform::ComponentRegistry& registry) {
  registry.Register<InstructionTaskManager>("InstructionTaskManager");
  registry.Register<RecipeInstruction>("RecipeInstruction")
      .Field("friesRecipeInstructions", &RecipeInstruction::friesRecipeInstructions)
      .Field("burgerRecipeInstructions", &RecipeInstruction::burgerRecipeInstructions);
}

}  // namespace game
