#pragma once

#include <string>

#include "core/ordered_map.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// One instruction for the steps panel: higher priority wins.
struct InstructionsData {
  int prority = 0;
  std::string headings;
};

// The small priority list behind the steps panel. The panel shows the active instruction, or the
// closing text once the list is empty.
class InstructionTaskManager : public platform::Component {
 public:
  static inline platform::ObjectRef<InstructionTaskManager> instance;
  static constexpr const char* kNoInstructionText = "Follow The Recipe and Serve the Customers";

  InsertionOrderedMap<int, InstructionsData> instructionsTasks;

  void Awake() override;

  int AddTask(const std::string& _instruction, int _prority);
  void OnCompletionTasks(int _id);
  void UpdateTaskInstruction(int _taskId, const std::string& _task);

  int activeTaskId() const { return activeTaskId_; }

 private:
  void GetNextInstruction();
  static void ShowOnStepsPanel(const std::string& text);

  int taskCounter_ = 0;
  int activeTaskId_ = -1;
};

void RegisterGuidanceComponents(platform::ComponentRegistry& registry);

}  // namespace game
