/*
 * Loads the fixture scene "hud" into a Harness and works it as a player would: pressing buttons,
 * moving a slider, tapping the screen, stepping frames, quitting and switching scenes. The scene
 * file reaches HudLogic through the field and method names registered for the suite, so
 * registration has to come before the first load. Each test then starts from its own harness with
 * the scene loaded and one frame run. Outcomes are read back as widget text, visibility, lastError
 * and captured log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/harness/harness.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// A small stand-in for the game's HUD logic, wired to the widgets by the scene file.
class HudLogic : public Component {
 public:
  // Filled from the scene file under the names registered in SetUpTestSuite. The handlers below
  // dereference these references without a check, so the scene has to set them.
  ObjectRef<SceneObject> settingsPanel;
  ObjectRef<Text> cashText;
  ObjectRef<Slider> sensitivity;
  // Static because the scene loader creates the component and the quit test needs no handle to it.
  // While it is null the application callbacks record nothing.
  static inline std::vector<std::string>* events = nullptr;

  void OpenSettings() { settingsPanel->SetActive(true); }
  void CloseSettings() { settingsPanel->SetActive(false); }
  // The cast drops the fraction, so a slider at 7.4 shows as "Sensitivity 7".
  void SensitivityChanged() { cashText->text = "Sensitivity " + std::to_string(static_cast<int>(sensitivity->value())); }
  void OnApplicationPause(bool paused) override {
    if (events) events->push_back(paused ? "pause" : "resume");
  }
  void OnApplicationQuit() override {
    if (events) events->push_back("quit");
  }
};

class HarnessTest : public ::testing::Test {
 protected:
  // Runs once, before any SetUp, because the registry is shared and loading "hud" needs the type
  // name, its fields and its methods to be known.
  static void SetUpTestSuite() {
    ComponentRegistry::Shared()
        .Register<HudLogic>("HudLogic")
        .Field("settingsPanel", &HudLogic::settingsPanel)
        .Field("cashText", &HudLogic::cashText)
        .Field("sensitivity", &HudLogic::sensitivity)
        .Method("OpenSettings", &HudLogic::OpenSettings)
        .Method("CloseSettings", &HudLogic::CloseSettings)
        .Method("SensitivityChanged", &HudLogic::SensitivityChanged);
  }
  void SetUp() override {
    log::ScopedCapture capture;
    ASSERT_TRUE(harness.LoadScene("hud"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    // This frame counts too, which is why the tests below measure frames and time from a baseline
    // of their own.
    harness.Step();
  }

  Harness harness{Harness::Options{.resourceRoot = DINER_TEST_FIXTURES "/harness"}};
};

TEST_F(HarnessTest, LoadsWidgetsAndLooksFromTheSceneFile) {
  EXPECT_EQ(harness.ReadText("CashText"), "0");
  EXPECT_EQ(harness.ReadText("SettingsButton"), "Settings");  // the button's label
  EXPECT_EQ(harness.ReadText("Canvas/SettingsButton/Label"), "Settings");
  // A missing object and an object without a text both read as nullopt, which keeps them apart
  // from a text that is empty.
  EXPECT_EQ(harness.ReadText("NoSuchText"), std::nullopt);
  EXPECT_EQ(harness.ReadText("Counter"), std::nullopt);  // an object without a text

  auto* counter = harness.Find("Counter")->GetComponent<MeshRenderer>();
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->materials.size(), 2u);
  ASSERT_TRUE(counter->materials[0]);
  EXPECT_EQ(counter->material()->texture, ProceduralTexture::Metal);
  EXPECT_EQ(counter->materials[0], counter->materials[1]);
  EXPECT_EQ(counter->size, glm::vec3(2, 1, 0.6f));
}

TEST_F(HarnessTest, PressesButtonsAndMovesSlidersLikeAPlayer) {
  EXPECT_FALSE(harness.IsShown("SettingsPanel"));
  ASSERT_TRUE(harness.PressButton("SettingsButton")) << harness.lastError();
  EXPECT_TRUE(harness.IsShown("SettingsPanel"));

  // The slider lives on the settings panel and is refused while that is hidden, so the button
  // press has to come first.
  ASSERT_TRUE(harness.SetSlider("Sensitivity", 7.4f)) << harness.lastError();
  EXPECT_EQ(harness.ReadText("CashText"), "Sensitivity 7");
  // A value past the range is accepted but held at the slider's top, which the text shows as 12.
  ASSERT_TRUE(harness.SetSlider("Sensitivity", 99));
  EXPECT_EQ(harness.ReadText("CashText"), "Sensitivity 12");

  ASSERT_TRUE(harness.PressButton("Canvas/SettingsPanel/Close")) << harness.lastError();
  EXPECT_FALSE(harness.IsShown("SettingsPanel"));
}

TEST_F(HarnessTest, RefusedPressesSayWhy) {
  struct Case {
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {"Close", "button 'Canvas/SettingsPanel/Close' is hidden"},
      {"BuyButton", "button 'Canvas/BuyButton' is not interactable"},
      {"CashText", "'Canvas/CashText' has no button"},
      {"Canvas/Nowhere", "no button named 'Canvas/Nowhere'"},
      {"Nowhere", "no button named 'Nowhere'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    log::ScopedCapture capture;
    EXPECT_FALSE(harness.PressButton(c.target));
    // The reason must appear in lastError and in the log, so a caller that ignores the result
    // still leaves a trace.
    EXPECT_NE(harness.lastError().find(c.message), std::string::npos) << harness.lastError();
    EXPECT_TRUE(capture.contains(c.message));
  }
  EXPECT_FALSE(harness.SetSlider("Sensitivity", 3));  // its panel is hidden
  EXPECT_NE(harness.lastError().find("is hidden"), std::string::npos);
}

TEST_F(HarnessTest, ATapOnTheScreenPressesTheButtonUnderIt) {
  const auto rect = ScreenRect(*harness.Find("SettingsButton"), harness.screenSize());
  ASSERT_TRUE(rect);
  // Top right corner, 20 units in, 120 units wide, at 1 pixel per unit on this screen.
  EXPECT_EQ(rect->min, glm::vec2(1920 - 140, 20));
  // Coordinates run down from the top left corner, so the centre lies 60 pixels right of
  // rect->min.
  EXPECT_TRUE(harness.TapAt(rect->center()));
  EXPECT_TRUE(harness.IsShown("SettingsPanel"));
  EXPECT_FALSE(harness.TapAt({5, 1075}));
  EXPECT_NE(harness.lastError().find("no button at"), std::string::npos);
}

TEST_F(HarnessTest, StepsWholeFramesAtTheFixedFrameTime) {
  const auto before = harness.world().clock().frameCount;
  harness.StepSeconds(1.0f);
  EXPECT_EQ(harness.world().clock().frameCount - before, 60u);
  // 0.01 s is shorter than one frame of 1/60 s and is rounded up to a whole frame, giving 61.
  harness.StepSeconds(0.01f);
  EXPECT_EQ(harness.world().clock().frameCount - before, 61u);

  const double start = harness.world().time();
  EXPECT_TRUE(harness.StepUntil([&] { return harness.world().time() >= start + 0.5; }, 2.0f));
  // The condition is met on a frame boundary, so the stop may come up to one frame after the half
  // second.
  EXPECT_NEAR(harness.world().time(), start + 0.5, 1.0 / 60);
  // A condition that stays false ends at the time limit and returns false instead of looping on.
  EXPECT_FALSE(harness.StepUntil([] { return false; }, 0.1f));
}

TEST_F(HarnessTest, QuittingRaisesThePauseFirst) {
  std::vector<std::string> events;
  HudLogic::events = &events;
  harness.Quit();
  // Cleared before the local vector goes out of scope, as the static pointer would otherwise
  // dangle into later tests.
  HudLogic::events = nullptr;
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(harness.world().quitRequested());
  const auto frames = harness.world().clock().frameCount;
  harness.Step(5);  // a quit run steps no more
  EXPECT_EQ(harness.world().clock().frameCount, frames);
}

TEST_F(HarnessTest, LoadingAnotherSceneReplacesThisOneAndKeepsPersistentObjects) {
  SceneObject* keeper = harness.world().CreateObject("Keeper");
  harness.world().DontDestroyOnLoad(keeper);
  testsupport::TempDir dir;
  testsupport::WriteTextFile(dir / "menu.json", R"({"objects": [{"name": "Menu"}]})");
  // LoadScene takes a path as well as a bare scene name.
  ASSERT_TRUE(harness.LoadScene((dir / "menu.json").string()));
  EXPECT_EQ(harness.Find("Canvas"), nullptr);
  EXPECT_NE(harness.Find("Menu"), nullptr);
  EXPECT_NE(harness.Find("Keeper"), nullptr);

  // Back by name, then by the same file again: no duplicate entries in the scene list.
  ASSERT_TRUE(harness.LoadScene("hud"));
  ASSERT_TRUE(harness.LoadScene((dir / "menu.json").string()));
  EXPECT_EQ(harness.world().sceneList().size(), 2u);
  EXPECT_EQ(harness.world().FindAllWithTag("Untagged").size(), 2u);  // Menu and Keeper only

  log::ScopedCapture capture;
  EXPECT_FALSE(harness.LoadScene("nosuchscene"));
  EXPECT_TRUE(capture.contains("no scene 'nosuchscene'"));
  EXPECT_NE(harness.Find("Menu"), nullptr);  // a failed load leaves the scene as it was
}

}  // namespace
