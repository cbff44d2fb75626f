#pragma once

#include <string>

namespace game {

// One task of the restaurant's list: a description and a count of units done out of a total.
// A total of 0 or less shows no counter.
class Task {
 public:
  std::string taskDescription;
  int totalTaskObjects = 0;
  int taskObjectCount = 0;
  bool isCompleted = false;

  Task() = default;
  Task(std::string _taskDescription, int _totalTask, int _taskCount);

  // "<description>\t <count>/<total>", or the description alone when the total is 0 or less.
  std::string GetTaskInstruction() const;
  void OnUpdateTask();
  void OnUpdateTotalTaskCount(int _updateVal) { totalTaskObjects += _updateVal; }
  void SetTaskCounter(int _count) { taskObjectCount = _count; }
  float GetCompletePercent() const;
  void SetCountForRV();
  bool CanShowAdd() const { return currentCount >= countForRv; }

 private:
  int countForRv = 0;
  int currentCount = 0;
};

}  // namespace game
