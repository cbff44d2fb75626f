#pragma once

#include <vector>

#include "guidance/task.h"

namespace game {

// The restaurant's ordered task list. Exactly one task, the current one, is shown on the steps
// panel; when it completes the list moves on to the next unfinished one.
class TaskManager {
 public:
  int taskInstructionId = 0;
  int currentTaskIndex = 0;  // -1 once every task is done
  int currentTaskDisplayId = -1;
  std::vector<Task> restaurantTasks;

  TaskManager() = default;

  int AddTask(Task _task);
  // Called once, after the last task is added: shows the first unfinished task.
  void InitializeTask();
  void GetNextTask();
  void OnUpdateTask(int _taskIndex);
  void UpdateTotalTaskCount(int _taskIndex, int _updateVal);
  // Takes one unit of a task back (an item sold back out of its slot). A task that is no longer
  // complete and comes before the current one becomes the current one again and is shown in its
  // place; the tasks after it follow again in their turn.
  void OnUndoTask(int _taskIndex);
  // Every task but the last one is completed.
  bool AreAllTasksCompleted() const;
  void RemoveTask();

  bool isTasksAdded() const { return isTasksAdded_; }

 private:
  bool InRange(int index) const { return index >= 0 && index < static_cast<int>(restaurantTasks.size()); }
  void RefreshCurrentText();

  bool isTasksAdded_ = false;
};

}  // namespace game
