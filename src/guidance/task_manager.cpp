/*
 * Walks an ordered list of tasks and keeps one of them on the steps panel. Progress arrives by
 * task index; on the current task it either refreshes the text or closes the panel entry and moves
 * on through GetNextTask. While a task is shown, currentTaskIndex and currentTaskDisplayId must
 * belong to the same task. Before InitializeTask has run, progress is counted but the list does
 * not advance.
 */
#include "guidance/task_manager.h"

#include "core/game_controller.h"
#include "core/hud.h"
#include "core/player_hands.h"
#include "guidance/instruction_task_manager.h"

namespace game {
namespace {

// A finished task puts the tools away: the use control is let go, shortcut offers are withdrawn
// and the hand is emptied. The use control is let go first, as the player's own release would:
// with the hand empty its binding is off and would swallow that release.
void OnTaskFinished() {
  if (PlayerHands::instance) PlayerHands::instance->PointerUp();
  if (GameController::instance && GameController::instance->activeRestaurant)
    GameController::instance->activeRestaurant->DisableActiveRvTriggers();
  if (Hud::instance) Hud::instance->PlayerInventoryObjectBtnClick(PlayerState::EmptyHand);
}

}  // namespace

// The returned index is the task's handle for later updates. RemoveTask takes only from the end,
// so the remaining indices stay valid.
int TaskManager::AddTask(Task _task) {
  restaurantTasks.push_back(std::move(_task));
  return static_cast<int>(restaurantTasks.size()) - 1;
}

void TaskManager::InitializeTask() {
  isTasksAdded_ = true;
  GetNextTask();
}

void TaskManager::GetNextTask() {
  // Starts at the current task, not after it, so a task that was just filled passes the check
  // below and has its tools put away. From -1 the search begins at 0.
  for (int i = currentTaskIndex < 0 ? 0 : currentTaskIndex; i < static_cast<int>(restaurantTasks.size()); ++i) {
    Task& task = restaurantTasks[static_cast<std::size_t>(i)];
    // With tasks at 3/3, 0/0 and 1/4, the first two are marked done here and the third is shown.
    if (task.taskObjectCount == task.totalTaskObjects) {
      task.isCompleted = true;
      OnTaskFinished();
    }
    if (!task.isCompleted) {
      currentTaskIndex = i;
      currentTaskDisplayId = InstructionTaskManager::instance
                                 ? InstructionTaskManager::instance->AddTask(task.GetTaskInstruction(), 1)
                                 : -1;
      return;
    }
  }
  currentTaskIndex = -1;
}

void TaskManager::OnUpdateTask(int _taskIndex) {
  if (!InRange(_taskIndex)) return;
  Task& task = restaurantTasks[static_cast<std::size_t>(_taskIndex)];
  task.OnUpdateTask();
  if (_taskIndex != currentTaskIndex) return;
  if (!task.isCompleted) {
    RefreshCurrentText();
    return;
  }
  // The old entry is closed first, because GetNextTask overwrites its id.
  if (InstructionTaskManager::instance) InstructionTaskManager::instance->OnCompletionTasks(currentTaskDisplayId);
  if (isTasksAdded_) GetNextTask();
}

void TaskManager::OnUndoTask(int _taskIndex) {
  if (!InRange(_taskIndex)) return;
  Task& task = restaurantTasks[static_cast<std::size_t>(_taskIndex)];
  if (task.taskObjectCount > 0) task.taskObjectCount -= 1;
  task.isCompleted = task.taskObjectCount >= task.totalTaskObjects;
  if (_taskIndex == currentTaskIndex) {
    RefreshCurrentText();
    return;
  }
  // Still complete, or not reached yet: its text is shown when the list gets to it.
  if (task.isCompleted || (currentTaskIndex >= 0 && currentTaskIndex < _taskIndex)) return;
  // Also reached with currentTaskIndex at -1: a finished list reopens at this task.
  if (InstructionTaskManager::instance) {
    InstructionTaskManager::instance->OnCompletionTasks(currentTaskDisplayId);
    currentTaskDisplayId = InstructionTaskManager::instance->AddTask(task.GetTaskInstruction(), 1);
  } else {
    currentTaskDisplayId = -1;
  }
  currentTaskIndex = _taskIndex;
}

void TaskManager::UpdateTotalTaskCount(int _taskIndex, int _updateVal) {
  if (!InRange(_taskIndex)) return;
  Task& task = restaurantTasks[static_cast<std::size_t>(_taskIndex)];
  task.OnUpdateTotalTaskCount(_updateVal);
  // Raising the total of a 3/3 task by 2 gives 3/5 and reopens it.
  task.isCompleted = task.taskObjectCount >= task.totalTaskObjects;
  if (_taskIndex == currentTaskIndex) RefreshCurrentText();
}

bool TaskManager::AreAllTasksCompleted() const {
  // Comparing i + 1 avoids size() - 1, which would wrap around on an empty list.
  for (std::size_t i = 0; i + 1 < restaurantTasks.size(); ++i)
    if (!restaurantTasks[i].isCompleted) return false;
  return true;
}

void TaskManager::RemoveTask() {
  if (!restaurantTasks.empty()) restaurantTasks.pop_back();
}

void TaskManager::RefreshCurrentText() {
  if (!InRange(currentTaskIndex) || !InstructionTaskManager::instance) return;
  InstructionTaskManager::instance->UpdateTaskInstruction(
      currentTaskDisplayId, restaurantTasks[static_cast<std::size_t>(currentTaskIndex)].GetTaskInstruction());
}

}  // namespace game
