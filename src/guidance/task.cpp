#include "guidance/task.h"

#include <utility>

namespace game {

Task::Task(std::string _taskDescription, int _totalTask, int _taskCount)
    : taskDescription(std::move(_taskDescription)), totalTaskObjects(_totalTask), taskObjectCount(_taskCount) {}

std::string Task::GetTaskInstruction() const {
  if (totalTaskObjects <= 0) return taskDescription;
  return taskDescription + "\t " + std::to_string(taskObjectCount) + "/" + std::to_string(totalTaskObjects);
}

void Task::OnUpdateTask() {
  taskObjectCount += 1;
  if (taskObjectCount >= totalTaskObjects) isCompleted = true;
}

float Task::GetCompletePercent() const {
  // A task without a total has nothing to measure against; report it as not started rather than
  // dividing by zero.
  if (totalTaskObjects == 0) return 0.0f;
  return static_cast<float>(taskObjectCount) / static_cast<float>(totalTaskObjects) * 100.0f;
}

void Task::SetCountForRV() {
  countForRv = currentCount + static_cast<int>(static_cast<float>(totalTaskObjects) * 0.05f);
}

}  // namespace game
