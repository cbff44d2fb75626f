// The task tracker and the steps panel's instruction list.
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "guidance/instruction_task_manager.h"
#include "guidance/task.h"
#include "guidance/task_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// The counter is appended after a tab only when the total is above zero. A total of 12 with count
// 3 gives "Walls", a tab and " 3/12". Totals of 0 and -1 leave the bare text, and the count of 1
// stored beside the -1 is not shown.
TEST(TaskTest, InstructionTextShowsTheCountOnlyWithAPositiveTotal) {
  struct Case {
    int total, count;
    const char* text;
  };
  const Case cases[] = {{12, 3, "Walls\t 3/12"}, {0, 0, "Walls"}, {-1, 1, "Walls"}, {1, 0, "Walls\t 0/1"}};
  for (const Case& c : cases) EXPECT_EQ(Task("Walls", c.total, c.count).GetTaskInstruction(), c.text);
}

// A task with total -1 starts open even though its count is already 1, and the first OnUpdateTask
// call completes it.
TEST(TaskTest, LastTaskCompletesAtItsFirstReport) {
  Task sign("Sign", -1, 1);
  EXPECT_FALSE(sign.isCompleted);
  sign.OnUpdateTask();
  EXPECT_TRUE(sign.isCompleted);
  // A total of zero has to give 0 percent rather than the result of a division by zero.
  EXPECT_EQ(Task("none", 0, 0).GetCompletePercent(), 0.0f);
  EXPECT_EQ(Task("half", 4, 2).GetCompletePercent(), 50.0f);
}

// Members are destroyed in reverse order, so the tracker goes first, then the world, and the
// environment last. Keep env declared above world. The steps pointer is borrowed from the UI
// controller and owns nothing.
class TaskTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::BuildRestaurant(world, {.walls = 2, .triggersPerKind = 1});
    world.Step(1.0f / 60);
    steps = UIController::instance->instructionPanelText.get();
  }
  std::string Panel() const { return steps->text; }

  gametest::GameTestEnv env;
  platform::World world;
  platform::Text* steps = nullptr;
  TaskManager tasks;
};

TEST_F(TaskTrackerTest, ATaskWithNothingToDoIsSkippedAndPutsTheToolsAway) {
  GameController& controller = *GameController::instance;
  // The wall brush and an active floor offer give the skip something to undo, which the last two
  // checks rely on.
  controller.ChangePaintableObjectLayer(PlayerState::WallBrush);
  RestaurantManager& restaurant = *ActiveRestaurant();
  restaurant.restaurantData.floorRvTriggers[0]->SetActive(true);

  tasks.AddTask(Task("Nothing here. ", 0, 0));
  tasks.AddTask(Task("Walls. ", 2, 0));
  // Task 0 has a total of 0, so starting the list marks it completed and moves straight on to
  // index 1.
  tasks.InitializeTask();
  EXPECT_TRUE(tasks.restaurantTasks[0].isCompleted);
  EXPECT_EQ(tasks.currentTaskIndex, 1);
  EXPECT_EQ(Panel(), "Walls. \t 0/2");
  // The hand is emptied: surfaces untargetable again, shortcut offers withdrawn.
  EXPECT_EQ(restaurant.restaurantData.walls[0]->object()->layer(), 2);
  EXPECT_FALSE(restaurant.restaurantData.floorRvTriggers[0]->activeSelf());
}

TEST_F(TaskTrackerTest, ProgressAdvancesTheCurrentTaskAndCountsLaterOnesSilently) {
  tasks.AddTask(Task("Trash. ", 2, 0));
  tasks.AddTask(Task("Walls. ", 2, 0));
  tasks.AddTask(Task("Sign. ", -1, 1));
  tasks.OnUpdateTask(0);  // before InitializeTask: counted, no advance
  tasks.InitializeTask();
  // The report made before the start was kept, so the first text already reads 1/2.
  EXPECT_EQ(Panel(), "Trash. \t 1/2");
  // Reporting task 1 while task 0 is current raises its count without touching the panel. That
  // stored count is why the walls appear as 1/2 when their turn comes.
  tasks.OnUpdateTask(1);
  EXPECT_EQ(Panel(), "Trash. \t 1/2");
  tasks.OnUpdateTask(5);   // outside the list
  tasks.OnUpdateTask(-1);
  tasks.OnUpdateTask(0);
  EXPECT_EQ(tasks.currentTaskIndex, 1);
  EXPECT_EQ(Panel(), "Walls. \t 1/2");
  tasks.OnUpdateTask(1);
  EXPECT_EQ(tasks.currentTaskIndex, 2);
  EXPECT_EQ(Panel(), "Sign. ");
  // The sign is still unreported here, but it is the last task and so does not count.
  EXPECT_TRUE(tasks.AreAllTasksCompleted());
  // Finishing the last task leaves no current one: the index becomes -1 and the panel returns to
  // its default text.
  tasks.OnUpdateTask(2);
  EXPECT_EQ(tasks.currentTaskIndex, -1);
  EXPECT_EQ(Panel(), InstructionTaskManager::kNoInstructionText);
}

TEST_F(TaskTrackerTest, ARaisedTotalUncompletesATaskWithoutAdvancingOrReannouncing) {
  tasks.AddTask(Task("Trash. ", 1, 0));
  tasks.AddTask(Task("Walls. ", 2, 0));
  tasks.InitializeTask();
  // The second argument is added to the total, not stored as the new one: 1 + 2 makes 3, so three
  // reports are needed before the walls come up.
  tasks.UpdateTotalTaskCount(0, 2);
  EXPECT_EQ(Panel(), "Trash. \t 0/3");
  tasks.OnUpdateTask(0);
  tasks.OnUpdateTask(0);
  tasks.OnUpdateTask(0);
  EXPECT_EQ(tasks.currentTaskIndex, 1);
  // A late piece of trash: the finished task is open again, and stays off the panel.
  tasks.UpdateTotalTaskCount(0, 1);
  EXPECT_FALSE(tasks.restaurantTasks[0].isCompleted);
  EXPECT_FALSE(tasks.AreAllTasksCompleted());
  EXPECT_EQ(Panel(), "Walls. \t 0/2");
  // The current task's total dropping to its count completes it but does not move on.
  tasks.UpdateTotalTaskCount(1, -2);
  EXPECT_TRUE(tasks.restaurantTasks[1].isCompleted);
  EXPECT_EQ(tasks.currentTaskIndex, 1);
  EXPECT_EQ(Panel(), "Walls. ");
}

TEST(TaskManagerTest, AllCompletedDisregardsTheLastTask) {
  TaskManager tasks;
  EXPECT_TRUE(tasks.AreAllTasksCompleted());
  tasks.AddTask(Task("Sign", -1, 1));
  EXPECT_TRUE(tasks.AreAllTasksCompleted());
  tasks.RemoveTask();
  // Removing from an already empty list must be harmless.
  tasks.RemoveTask();
  EXPECT_TRUE(tasks.restaurantTasks.empty());
}

TEST_F(TaskTrackerTest, HigherPriorityTakesOverWithoutRepaintingUntilItChanges) {
  InstructionTaskManager& list = *InstructionTaskManager::instance;
  const int low = list.AddTask("Low", 1);
  EXPECT_EQ(Panel(), "Low");
  // The new entry becomes active at once, but the panel keeps the old text until the active
  // entry's own text is updated.
  const int high = list.AddTask("High", 2);
  EXPECT_EQ(list.activeTaskId(), high);
  EXPECT_EQ(Panel(), "Low");
  list.UpdateTaskInstruction(high, "High now");
  EXPECT_EQ(Panel(), "High now");
  list.UpdateTaskInstruction(low, "Low changed");  // not active: kept, not shown
  EXPECT_EQ(Panel(), "High now");
  // Completing the active entry falls back to the remaining one and paints its stored text,
  // including the change made while it was hidden.
  list.OnCompletionTasks(high);
  EXPECT_EQ(Panel(), "Low changed");
  list.OnCompletionTasks(high);  // already gone
  list.OnCompletionTasks(low);
  EXPECT_EQ(list.activeTaskId(), -1);
  EXPECT_EQ(Panel(), InstructionTaskManager::kNoInstructionText);
  // Ids are never reused.
  EXPECT_GT(list.AddTask("Again", 1), high);
}

TEST_F(TaskTrackerTest, EqualPrioritiesKeepTheEarliest) {
  InstructionTaskManager& list = *InstructionTaskManager::instance;
  const int first = list.AddTask("First", 1);
  const int second = list.AddTask("Second", 1);
  const int third = list.AddTask("Third", 3);
  // Removing the top entry forces a fresh choice between two entries of priority 1, and the one
  // added first wins.
  list.OnCompletionTasks(third);
  EXPECT_EQ(list.activeTaskId(), first);
  EXPECT_EQ(Panel(), "First");
  list.OnCompletionTasks(first);
  EXPECT_EQ(list.activeTaskId(), second);
}

}  // namespace
