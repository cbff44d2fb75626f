// The instruction line, the start-task text and the recipe guide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game/game_test_env.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// Builds a small HUD by hand in an empty world and calls a UIController's methods directly,
// checking the widgets it changes and the analytics events it sends. SetUp has to fill in the
// controller's references before the first frame runs. The tests then call the controller, move
// time on in 0.1 s steps where a countdown matters, and read back texts, active flags or event
// names. The event log keeps growing, so it is cleared before the actions whose events are
// compared.
class GuidanceUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SceneObject* hud = world.CreateObject("HUD");
    ui = hud->AddComponent<UIController>();
    platform::SceneObject* line = world.CreateObject("Instruction Line", hud);
    ui->instructionText = line->AddComponent<platform::Text>();
    line->SetActive(false);
    ui->initializeTaskTxt = world.CreateObject("Start Task", hud)->AddComponent<platform::Text>();
    ui->recipePanelButton = world.CreateObject("Recipe Button", hud);
    ui->recipePanelButton->SetActive(false);
    ui->recipeMainPanel = world.CreateObject("Recipe Panel", hud);
    ui->recipeMainPanel->SetActive(false);
    // Each pass appends one button and one panel, so an index means the same category in both
    // lists: 1 is Fries. The button's object name also ends up in the category event.
    for (const char* name : {"Burger", "Fries", "Drinks"}) {
      platform::SceneObject* b = world.CreateObject(name, ui->recipeMainPanel.get());
      b->AddComponent<platform::Button>();
      ui->recipeButtons.emplace_back(b);
      ui->recipePanels.emplace_back(world.CreateObject(std::string(name) + " Panel", ui->recipeMainPanel.get()));
    }
    // The first frame comes after the wiring, so that start-up work in the controller finds every
    // button and panel in place.
    world.Step(0.1f);
  }
  // Reads the line's own flag, so a hidden parent HUD does not count as a hidden line.
  bool LineShown() const { return ui->instructionText->object()->activeSelf(); }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : env.analytics().events()) names.push_back(e.name);
    return names;
  }

  gametest::GameTestEnv env;
  platform::World world;
  UIController* ui = nullptr;
};

TEST_F(GuidanceUiTest, InstructionLineHidesTwoSecondsAfterTheFirstMessageOfABurst) {
  ui->DisplayInstructions("New Order Received");
  EXPECT_TRUE(LineShown());
  EXPECT_EQ(ui->instructionText->text, "New Order Received");
  for (int i = 0; i < 10; ++i) world.Step(0.1f);  // 1 s
  ui->DisplayInstructions("Wrong Order Served!");
  EXPECT_EQ(ui->instructionText->text, "Wrong Order Served!");
  // This reaches about 1.9 s after the first message. Had the second message restarted the
  // countdown, the line would last until about 3 s.
  for (int i = 0; i < 9; ++i) world.Step(0.1f);
  EXPECT_TRUE(LineShown());
  // Two steps go to about 2.1 s, which leaves room for rounding in the summed 0.1 s steps.
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_FALSE(LineShown());
  EXPECT_EQ(ui->instructionText->text, "");
  EXPECT_FALSE(ui->isInstructionHidePending());

  // A new burst starts a new two seconds.
  ui->DisplayInstructions("Ad not available");
  for (int i = 0; i < 15; ++i) world.Step(0.1f);
  EXPECT_TRUE(LineShown());
  for (int i = 0; i < 6; ++i) world.Step(0.1f);
  EXPECT_FALSE(LineShown());
}

TEST_F(GuidanceUiTest, HidingTheInterfaceMidBurstDoesNotLeaveTheLineStuck) {
  ui->DisplayInstructions("First");
  // Switching the object off interrupts the countdown. If the hide still counted as pending
  // afterwards, the second message would start no countdown and stay up.
  ui->object()->SetActive(false);
  ui->object()->SetActive(true);
  ui->DisplayInstructions("Second");
  for (int i = 0; i < 21; ++i) world.Step(0.1f);
  EXPECT_FALSE(LineShown());
}

TEST_F(GuidanceUiTest, StartTaskTextShowsHidesAndTakesText) {
  ui->UpdateInitializeTaskTxt("Start here");
  ui->ShowInitializeTaskTxt(false);
  EXPECT_FALSE(ui->initializeTaskTxt->object()->activeSelf());
  ui->ShowInitializeTaskTxt(true);
  EXPECT_TRUE(ui->initializeTaskTxt->object()->activeSelf());
  EXPECT_EQ(ui->initializeTaskTxt->text, "Start here");
}

TEST_F(GuidanceUiTest, RecipeCategoryShowsItsPanelOnlyAndReportsEveryPanel) {
  ui->EnableRecipePanelButton();
  EXPECT_TRUE(ui->recipePanelButton->activeSelf());
  ui->OnRecipeButtonClicked();
  EXPECT_TRUE(ui->recipeMainPanel->activeSelf());
  env.analytics().Clear();

  // The category buttons are wired to their index.
  ASSERT_TRUE(ui->recipeButtons[1]->GetComponent<platform::Button>()->Press());
  EXPECT_FALSE(ui->recipePanels[0]->activeSelf());
  EXPECT_TRUE(ui->recipePanels[1]->activeSelf());
  EXPECT_FALSE(ui->recipePanels[2]->activeSelf());
  // The pressed category comes first, then one event for each panel in index order, including the
  // two that stay hidden.
  EXPECT_EQ(Events(), (std::vector<std::string>{"RecipePanel_cataBtn_Fries", "RecipePanel_open_0", "RecipePanel_open_1",
                                                "RecipePanel_open_2"}));

  env.analytics().Clear();
  // With three categories, 3 is one past the end and -1 is below the start. Both are ignored, and
  // the panel already open stays open.
  ui->OnRecipeButtonClicked(3);
  ui->OnRecipeButtonClicked(-1);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(ui->recipePanels[1]->activeSelf());

  ui->RecipeMainPanelCloseButtton();
  EXPECT_FALSE(ui->recipeMainPanel->activeSelf());
  EXPECT_EQ(Events(), (std::vector<std::string>{"close_Recipebtn_clicked"}));
}

}  // namespace
