// Where the HUD's and the menu's panels sit and how they are drawn, read from the scene files
// with the engine's own layout (the game's components are unknown to the engine alone and are
// skipped): texts clear of the buttons around them, dialogs that hide what is behind them.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {

// Each test loads scene files into a world of its own through the Scene helper, which finds
// objects by path whether shown or hidden. The first test turns paths into screen rectangles for a
// 1280 by 720 screen and compares them with Overlap and Inside; the second reads the alpha of each
// dialog's Image. The world is never stepped, so what is measured is the state right after
// loading.
const std::filesystem::path kResources = DINER_RESOURCE_DIR;
constexpr glm::vec2 kScreen{1280, 720};

struct Scene {
  explicit Scene(const char* file) {
    // Lives until the constructor returns, so it covers the load and nothing after it.
    platform::log::ScopedCapture quiet;
    platform::LoadSceneFile(world, kResources / "scenes" / file);
  }
  // A missing object is recorded as a failure but does not stop the test, so callers must still
  // cope with null.
  platform::SceneObject* Find(const std::string& path) const {
    platform::SceneObject* o = world.FindIncludingHidden(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Without an object or a rectangle this fails the test and returns a default UiRect, so the
  // remaining cases still run.
  platform::UiRect Rect(const std::string& path) const {
    platform::SceneObject* o = Find(path);
    const auto r = o ? platform::ScreenRect(*o, kScreen) : std::nullopt;
    EXPECT_TRUE(r) << path;
    return r.value_or(platform::UiRect{});
  }
  platform::World world;
};

// The comparisons are strict, so touching edges do not count: a ending at x = 100 and b starting
// there gives 100 < 100, which is false.
bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Edges may coincide here, so a text that fills its panel exactly is still inside.
bool Inside(const platform::UiRect& inner, const platform::UiRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max().x <= outer.max().x &&
         inner.max().y <= outer.max().y;
}

TEST(PanelLayoutTest, HudTextsStayClearOfTheButtonsBesideThem) {
  const Scene gameplay("gameplay.json");
  struct Case {
    const char* text;
    const char* neighbour;
  };
  const Case cases[] = {
      {"HUD/Recipe Panel/Burger Recipe", "HUD/Recipe Panel/Burger"},
      {"HUD/Recipe Panel/Burger Recipe", "HUD/Recipe Panel/Fries"},
      {"HUD/Recipe Panel/Fries Recipe", "HUD/Recipe Panel/Burger"},
      {"HUD/Recipe Panel/Fries Recipe", "HUD/Recipe Panel/Fries"},
      {"HUD/Recipe Panel/Burger Recipe", "HUD/Recipe Panel/Close"},
      {"HUD/Recipe Panel/Fries Recipe", "HUD/Recipe Panel/Close"},
      // The advert countdown, shown while the diner plays on.
      {"HUD/Ad Timer", "HUD/Pause Button"},
      {"HUD/Ad Timer", "HUD/Settings Button"},
      {"HUD/Ad Timer", "HUD/Steps Panel"},
      {"HUD/Ad Timer", "HUD/Store Button"},
      {"HUD/Ad Timer", "HUD/Top Cash"},
  };
  for (const Case& c : cases) {
    const platform::UiRect text = gameplay.Rect(c.text), other = gameplay.Rect(c.neighbour);
    // A text collapsed to no area could pass the overlap check while showing nothing.
    EXPECT_GT(text.size.x * text.size.y, 0.0f) << c.text;
    EXPECT_FALSE(Overlap(text, other)) << c.text << " (" << text.min.x << "," << text.min.y << " " << text.size.x << "x"
                                       << text.size.y << ") covers " << c.neighbour << " (" << other.min.x << ","
                                       << other.min.y << " " << other.size.x << "x" << other.size.y << ")";
  }
  for (const char* steps : {"HUD/Recipe Panel/Burger Recipe", "HUD/Recipe Panel/Fries Recipe"})
    EXPECT_TRUE(Inside(gameplay.Rect(steps), gameplay.Rect("HUD/Recipe Panel"))) << steps;
}

TEST(PanelLayoutTest, DialogsAreOpaque) {
  struct Case {
    const char* scene;
    const char* panel;
  };
  const Case cases[] = {
      {"main_menu.json", "Menu/Quit Panel"},
      {"main_menu.json", "Menu/Settings Panel"},
      {"gameplay.json", "HUD/Buy Confirm Panel"},
      {"gameplay.json", "HUD/Buy Response Panel"},
  };
  for (const Case& c : cases) {
    const Scene scene(c.scene);
    platform::SceneObject* panel = scene.Find(c.panel);
    const auto* image = panel ? panel->GetComponent<platform::Image>() : nullptr;
    // Null for a missing panel as well as for a panel without an Image; the test stops here
    // because the next line dereferences it.
    ASSERT_NE(image, nullptr) << c.panel;
    EXPECT_EQ(image->color.a, 1.0f) << c.panel << ": buttons behind it would show through";
  }
}

}  // namespace
