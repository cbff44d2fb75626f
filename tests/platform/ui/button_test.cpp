/*
 * Checks the behaviour of buttons, toggles, sliders and filled images without drawing anything. A
 * press passes a usability check, then runs the calls authored in the scene, then the listeners
 * added in code; the tests record that sequence in vectors and counters. ClickLog is the receiver
 * for authored calls, which find it by registered type and method name. The slider and image tests
 * build their own worlds and concentrate on values at or beyond the limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

using namespace platform;

namespace {

// A target for authored click calls.
class ClickLog : public Component {
 public:
  // Points at a vector owned by the test. While it is null a click is ignored, so each test must
  // set it on the components it wants to hear from.
  std::vector<std::string>* out = nullptr;
  void OnClicked() {
    if (out) out->push_back("authored:" + object()->name());
  }
};

class ButtonTest : public ::testing::Test {
 protected:
  // Authored calls name their method as text, so the type and method must be registered before a
  // scene uses them. Once for the suite is enough, because the registry is shared.
  static void SetUpTestSuite() { ComponentRegistry::Shared().Register<ClickLog>("ClickLog").Method("OnClicked", &ClickLog::OnClicked); }

  // Members are initialised in declaration order and each object below needs the ones above it, so
  // the world has to stay first.
  World world;
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* panel = world.CreateObject("Panel", canvas);
  SceneObject* object = world.CreateObject("Play", panel);
  Button* button = object->AddComponent<Button>();
};

TEST_F(ButtonTest, PressRunsListenersOnlyWhenUsable) {
  struct Case {
    const char* name;
    void (*prepare)(SceneObject* panel, SceneObject* object, Button* button);
    bool runs;
  };
  // The last two cases leave the button's own flags alone: hiding its object or a parent must be
  // enough to make it unusable.
  const Case cases[] = {
      {"usable", [](SceneObject*, SceneObject*, Button*) {}, true},
      {"not interactable", [](SceneObject*, SceneObject*, Button* b) { b->interactable = false; }, false},
      {"component disabled", [](SceneObject*, SceneObject*, Button* b) { b->SetEnabled(false); }, false},
      {"object hidden", [](SceneObject*, SceneObject* o, Button*) { o->SetActive(false); }, false},
      {"parent hidden", [](SceneObject* p, SceneObject*, Button*) { p->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case keeps one case's disabled or hidden state out of the next.
    World w;
    SceneObject* p = w.CreateObject("Panel");
    SceneObject* o = w.CreateObject("Play", p);
    auto* b = o->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    c.prepare(p, o, b);
    EXPECT_EQ(b->Press(), c.runs);
    EXPECT_EQ(clicks, c.runs ? 1 : 0);
    EXPECT_EQ(b->IsUsable(), c.runs);
  }
}

TEST_F(ButtonTest, AuthoredCallsRunBeforeCodeListenersInOrder) {
  std::vector<std::string> order;
  auto* target = world.CreateObject("Hud")->AddComponent<ClickLog>();
  target->out = &order;
  button->onClick.calls.push_back({ObjectRef<SceneObject>(target->object()), "ClickLog", "OnClicked"});
  button->onClick.AddListener([&] { order.push_back("first"); });
  button->onClick.AddListener([&] { order.push_back("second"); });
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"authored:Hud", "first", "second"}));

  // This clears the listeners added in code but leaves the authored calls, which are held
  // separately in onClick.calls.
  button->onClick.RemoveAllListeners();
  order.clear();
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"authored:Hud"}));  // the scene's own call stays
}

TEST_F(ButtonTest, ListenerMayReplaceTheListenersWhileTheClickRuns) {
  // The store replaces the confirm button's listener on every selection, possibly from a click.
  std::vector<std::string> order;
  // This listener removes itself and its neighbour while the click is still going through them.
  // The click must therefore keep the old listeners alive until it ends: the first press gives
  // "old" and "old second", and "new" waits for the second press.
  button->onClick.AddListener([&] {
    order.push_back("old");
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { order.push_back("new"); });
  });
  button->onClick.AddListener([&] { order.push_back("old second"); });
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"old", "old second"}));
  order.clear();
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"new"}));
}

TEST_F(ButtonTest, BrokenAuthoredCallWarnsAndTheRestStillRuns) {
  auto* target = world.CreateObject("Hud")->AddComponent<ClickLog>();
  // ClickLog registers no method of this name, so the call cannot be resolved. The press still
  // counts as a success and goes on to the code listener.
  button->onClick.calls.push_back({ObjectRef<SceneObject>(target->object()), "", "NoSuchOperation"});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  log::ScopedCapture capture;
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
  // The warning gives the full path of the button that holds the call, which is what someone
  // mending the scene has to find.
  EXPECT_TRUE(capture.contains("Canvas/Panel/Play"));
  EXPECT_TRUE(capture.contains("NoSuchOperation"));
}

TEST_F(ButtonTest, InstantiateCopiesAuthoredCallsToTheCopyButNotCodeListeners) {
  // A template: a row with a button whose authored call targets the row itself.
  const Json row = Json::parse(R"({"name": "Row", "components": [{"type": "ClickLog"}],
      "children": [{"name": "Buy", "components": [{"type": "Button", "onClick": [{"target": "Row", "method": "OnClicked"}]}]}]})");
  log::ScopedCapture capture;
  auto tree = BuildTemplateJson(world, row, "row.json");
  ASSERT_TRUE(tree);
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  // The template tree belongs to the caller until the world adopts it. After the move, use the
  // returned pointer and not tree.
  SceneObject* original = world.Adopt(std::move(tree));
  original->Find("Buy")->GetComponent<Button>()->onClick.AddListener([] { FAIL() << "code listeners are not copied"; });

  SceneObject* copy = world.Instantiate(original);
  // Renaming the copy makes the two rows distinguishable, as both log into the same vector. If the
  // copied call still targeted the original, the entry would read "authored:Row".
  copy->SetName("Copy");
  std::vector<std::string> order;
  original->GetComponent<ClickLog>()->out = &order;
  copy->GetComponent<ClickLog>()->out = &order;
  ASSERT_TRUE(copy->Find("Buy")->GetComponent<Button>()->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"authored:Copy"}));
}

TEST_F(ButtonTest, TogglePressFlipsAndNotifiesOnlyOnChange) {
  auto* toggle = world.CreateObject("Sound", canvas)->AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(toggle->Press());
  toggle->SetIsOn(true);  // no change, no notice
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(toggle->Press());
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Press());
  // The toggle starts off, so the first press turns it on and is heard. The silent reset to off is
  // not heard, the next press turns it on again, and the refused press changes nothing. That
  // leaves two notices, both true.
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
  EXPECT_TRUE(toggle->isOn);
}

TEST(SliderTest, ValueStaysInRangeAndRoundsForWholeNumbers) {
  World world;
  auto* slider = world.CreateObject("Sensitivity")->AddComponent<Slider>();
  slider->minValue = 1;
  slider->maxValue = 12;
  slider->wholeNumbers = true;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  struct Case {
    float set;
    float reads;
  };
  // 6.4 rounds down to 6 and 6.6 up to 7, while 40 and -3 are pulled to the ends of the range, 12
  // and 1.
  for (const Case c : {Case{6.4f, 6}, Case{6.6f, 7}, Case{40, 12}, Case{-3, 1}, Case{12, 12}}) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.reads) << "set " << c.set;
  }
  // 12 after 12 is no change, so no notice.
  EXPECT_EQ(heard, (std::vector<float>{6, 7, 12, 1, 12}));

  // NaN compares false with everything, so an ordinary clamp would let it through. The slider must
  // keep its last value, 12.
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->value(), 12);

  // A narrower range applies to the value already set.
  slider->maxValue = 8;
  // maxValue is a plain field, so assigning it runs no code in the slider. The limit has to be
  // applied when the value is read, which turns 12 into 8.
  EXPECT_EQ(slider->value(), 8);
  // A reversed range still clamps.
  slider->minValue = 10;
  slider->maxValue = 0;
  slider->SetValue(11);
  EXPECT_EQ(slider->value(), 10);
  // The value 10 equals minValue, so it counts as the start of the range even though minValue is
  // now the larger end.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
}

TEST(SliderTest, DragIsRefusedWhenNotUsable) {
  World world;
  auto* slider = world.CreateObject("Sensitivity")->AddComponent<Slider>();
  slider->maxValue = 10;
  slider->interactable = false;
  EXPECT_FALSE(slider->Drag(5));
  // A refused drag must leave the value as it was, not just return false.
  EXPECT_EQ(slider->value(), 0);
  slider->interactable = true;
  EXPECT_TRUE(slider->Drag(5));
  EXPECT_EQ(slider->value(), 5);
}

TEST(ImageTest, FillAmountReadsInsideZeroToOneAlsoWhenAuthoredOutside) {
  World world;
  const Json scene = Json::parse(R"({"objects": [
      {"name": "Over", "components": [{"type": "Image", "fillAmount": 1.5, "imageType": "Filled"}]},
      {"name": "Under", "components": [{"type": "Image", "fillAmount": -2}]},
      {"name": "Half", "components": [{"type": "Image", "fillAmount": 0.5, "sprite": "timer", "fillMethod": "Horizontal"}]}]})");
  LoadSceneJson(world, scene, "fill.json");
  EXPECT_EQ(world.Find("Over")->GetComponent<Image>()->fillAmount(), 1.0f);
  EXPECT_EQ(world.Find("Under")->GetComponent<Image>()->fillAmount(), 0.0f);
  Image* half = world.Find("Half")->GetComponent<Image>();
  EXPECT_EQ(half->fillAmount(), 0.5f);
  EXPECT_EQ(half->sprite, "timer");
  EXPECT_EQ(half->fillMethod, FillMethod::Horizontal);
  // Unlike the slider, which keeps its last value, an image given NaN drops from 0.5 to 0.
  half->SetFillAmount(std::nanf(""));
  EXPECT_EQ(half->fillAmount(), 0.0f);
  half->SetFillAmount(3);
  EXPECT_EQ(half->fillAmount(), 1.0f);
}

}  // namespace
