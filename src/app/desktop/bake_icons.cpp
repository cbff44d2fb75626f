/*
 * Turns catalogue records and menu dishes into PNG pictures by posing a copy of each one in front
 * of a camera and rendering it offscreen. BakeIcons opens a window for its GL context, steps the
 * main menu until the catalogue is in, loads the gameplay scene, and has WhatToBake list the
 * pictures as Sittings. It then switches off the scene's roots and builds the studio, whose camera
 * and lights all pictures share. For each Sitting, BakeOne copies the object, measures it with
 * Bounds, aims the camera with Frame, renders into the Target at twice the size and writes the
 * halved result. That order matters: the catalogue must be loaded before the list is made, and the
 * studio must come after the roots are switched off.
 */
#include "desktop/bake_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "core/catalogue.h"
#include "core/dishes.h"
#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "kitchen/plate.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/view_components.h"
#include "platform/render/gl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_cache.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace desktop {
namespace {

using platform::SceneObject;

// One picture to make: what to show and the file it goes to.
struct Sitting {
  std::string picture;
  // Borrowed, not owned: the template or scene object has to outlive the baking, so the gameplay
  // scene stays loaded until the last picture is written.
  const SceneObject* original = nullptr;  // a template or a scene object, copied for the picture
  bool showReadyDish = false;             // a plate: its finished dish is shown
};

// The store's records with a template of their own (the finishes have swatches drawn instead),
// then the dishes on their plates.
std::vector<Sitting> WhatToBake(platform::World& world) {
  std::vector<Sitting> out;
  const game::GameManager* manager = game::GameManager::instance.get();
  // Without a manager the list is empty, which BakeIcons turns into exit code 1 because it asks
  // for at least one picture.
  if (!manager) return out;
  for (const auto& [category, items] : manager->itemCategories) {
    if (category == game::CategoryName::RestaurantPaint) continue;
    for (const auto& [id, sub] : items.subCategories)
      for (const game::ItemData& item : sub.items) {
        // The sprite name becomes the file name, so a record without one has nowhere to go.
        if (item.itemSprite.empty()) continue;
        // A grocery is shown as the ingredient the shelf hands out.
        const SceneObject* look = item.itemPrefab ? item.itemPrefab.get() : nullptr;
        // Asked only when the record has no prefab of its own; a prefab wins over the shelf's
        // template.
        if (!look && category == game::CategoryName::Grocery && game::GroceryShelfItem::instnace)
          look = game::GroceryShelfItem::instnace->TemplateFor(item.itemID);
        if (look)
          out.push_back({item.itemSprite, look, false});
        else
          std::fprintf(stderr, "bake-icons: %s has no look to picture\n", item.itemSprite.c_str());
      }
  }
  for (const game::MenuItems& dish : manager->menuItems) {
    const game::DishInfo* info = game::FindDish(dish.itemCategory);
    if (!info || dish.itemDisplayImg.empty()) continue;
    const SceneObject* plate = nullptr;
    // The plate is matched by object name. The loop doesn't stop at the first match, so with
    // several plates of that name the last one found is used.
    for (const game::Plate* p : world.FindObjectsOfType<game::Plate>(true))
      if (p->object()->name() == info->plateName) plate = p->object();
    if (!plate) {
      std::fprintf(stderr, "bake-icons: no %s in the gameplay scene for %s\n", std::string(info->plateName).c_str(),
                   dish.itemDisplayImg.c_str());
      continue;
    }
    out.push_back({dish.itemDisplayImg, plate, true});
  }
  return out;
}

// The world-space box around every shown renderer of an object and its children.
bool Bounds(const SceneObject& root, glm::vec3& lo, glm::vec3& hi) {
  // Starts inside out, lo at the largest float and hi at its negative, so the first corner
  // replaces both. If nothing is visible they stay that way and the result is false; callers must
  // not use the box then.
  lo = glm::vec3(std::numeric_limits<float>::max());
  hi = -lo;
  bool any = false;
  for (const platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!r->isVisible()) continue;
    const glm::mat4 m = r->object()->localToWorld();
    // A model's box as drawn; a shape's (or a model that cannot be had) is its size about its centre.
    const std::optional<platform::Bounds> model = r->ModelBounds();
    const glm::vec3 center = model ? model->center() : r->center;
    const glm::vec3 size = model ? model->size() : r->size;
    // All eight corners go through the matrix because a rotated box can have its extremes at any
    // of them. The bits of the counter pick the sides: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const glm::vec3 p = glm::vec3(m * glm::vec4(center + sign * size, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      any = true;
    }
  }
  return any;
}

// An offscreen colour and depth target, read back as a picture.
class Target {
 public:
  // Needs a current GL context. The framebuffer is left bound, and an incomplete one is reported
  // through ok() rather than thrown.
  explicit Target(int size) : size_(size) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(2, rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Has to run while the GL context still exists; BakeIcons declares the target after the window,
  // so it is destroyed first.
  ~Target() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, rbo_);
    glDeleteFramebuffers(1, &fbo_);
  }
  bool ok() const { return ok_; }
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
  // The picture at half the rendered size, each pixel the mean of four (their colours weighed by
  // how opaque they are): smooth edges on the transparent ground.
  platform::render::Picture ReadHalf() const {
    // Reads whichever framebuffer is bound, so Bind and the rendering must come before this call.
    const platform::render::Picture full = platform::render::ReadFramebufferWithAlpha({size_, size_});
    platform::render::Picture half;
    half.size = full.size / 2;
    half.rgba.resize(static_cast<std::size_t>(half.size.x) * half.size.y * 4);
    for (int y = 0; y < half.size.y; ++y)
      for (int x = 0; x < half.size.x; ++x) {
        glm::vec3 colour(0.0f);
        float alpha = 0.0f;
        for (int d = 0; d < 4; ++d) {
          // The two bits of d walk the 2x2 block: for x = 3, y = 2, d = 1 the source pixel is (7,
          // 4).
          const glm::vec4 p(full.At(2 * x + (d & 1), 2 * y + (d >> 1)));
          colour += glm::vec3(p) * p.a;
          alpha += p.a;
        }
        // Dividing by the summed alpha keeps transparent pixels from darkening the edge. One
        // opaque pixel of red 200 beside three clear ones gives 200 * 255 / 255 = 200, with alpha
        // 255 / 4, rounded to 64. A fully clear block would divide by zero, so it becomes black.
        const glm::vec3 c = alpha > 0.0f ? colour / alpha : glm::vec3(0.0f);
        const glm::u8vec4 mean(glm::round(glm::vec4(c, alpha / 4.0f)));
        std::copy(&mean[0], &mean[0] + 4, &half.rgba[(static_cast<std::size_t>(y) * half.size.x + x) * 4]);
      }
    return half;
  }

 private:
  int size_;
  GLuint fbo_ = 0;
  GLuint rbo_[2] = {0, 0};
  bool ok_ = false;
};

// The camera and the lights of the pictures, in a root of their own.
SceneObject* BuildStudio(platform::World& world, platform::Camera*& camera) {
  SceneObject* studio = world.CreateObject("Picture Studio");
  SceneObject* eye = world.CreateObject("Picture Camera", studio);
  camera = eye->AddComponent<platform::Camera>();
  camera->fieldOfView = 30.0f;
  camera->nearClipPlane = 0.01f;
  // Zero alpha is what leaves the ground of the picture transparent.
  camera->backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
  const auto light = [&](const char* name, platform::LightType type, glm::vec3 euler, float intensity) {
    SceneObject* o = world.CreateObject(name, studio);
    o->SetEulerAngles(euler);
    auto* l = o->AddComponent<platform::Light>();
    l->type = type;
    l->color = {1.0f, 0.97f, 0.92f, 1.0f};
    l->intensity = intensity;
  };
  light("Key", platform::LightType::Directional, {45.0f, 150.0f, 0.0f}, 0.8f);
  light("Fill", platform::LightType::Ambient, {0.0f, 0.0f, 0.0f}, 0.45f);
  light("Bounce", platform::LightType::Bounce, {0.0f, 0.0f, 0.0f}, 0.25f);
  return studio;
}

// Frames the thing in a three-quarter view from the front and a little above.
void Frame(SceneObject& eye, float fov, glm::vec3 lo, glm::vec3 hi) {
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // Half the box's diagonal is the radius of a sphere around it, so the fit holds from any
  // direction. The floor of 0.05 keeps the distance above zero for a tiny or flat thing.
  const float radius = std::max(0.05f, glm::length(hi - lo) * 0.5f);
  const glm::vec3 direction = glm::normalize(glm::vec3(0.65f, 0.55f, 0.75f));
  // At this distance the sphere just touches the edges of the view cone, plus 2 percent of margin.
  // With a field of view of 30 degrees and radius 1 it is 1 / sin(15°) * 1.02, about 3.94.
  const float distance = radius / std::sin(glm::radians(fov) * 0.5f) * 1.02f;
  eye.SetPosition(centre + direction * distance);
  eye.LookAt(centre);
}

// Makes one picture and returns whether its file was written. A failure is printed and costs only
// this picture, since the caller goes on with the next.
bool BakeOne(platform::World& world, platform::render::SceneRenderer& renderer, const Target& target, int size,
             SceneObject& studio, SceneObject& eye, float fov, const Sitting& sitting,
             const std::filesystem::path& folder) {
  SceneObject* copy = world.Instantiate(sitting.original, &studio);
  if (!copy) return false;
  // The original may itself be switched off, as the scene's roots are by now, so the copy is
  // switched on explicitly.
  copy->SetActive(true);
  copy->SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Done before Bounds, so that the dish counts towards the framing and not just the bare plate.
  if (sitting.showReadyDish)
    if (const auto* plate = copy->GetComponent<game::Plate>(); plate && plate->readyDish) plate->readyDish->SetActive(true);
  glm::vec3 lo, hi;
  bool ok = Bounds(*copy, lo, hi);
  if (ok) {
    Frame(eye, fov, lo, hi);
    target.Bind();
    // Twice the picture's size, matching the Target that BakeIcons makes; ReadHalf brings it back
    // down.
    renderer.Render(world, {size * 2, size * 2}, nullptr);
    glFinish();
    std::string error;
    ok = platform::render::WritePng(folder / (sitting.picture + ".png"), target.ReadHalf(), error, true);
    if (!ok) std::fprintf(stderr, "bake-icons: %s\n", error.c_str());
  } else {
    std::fprintf(stderr, "bake-icons: %s shows nothing\n", sitting.picture.c_str());
  }
  // The copy remains under the studio, so it has to be hidden or it would stand in the next
  // picture too.
  copy->SetActive(false);
  return ok;
}

}  // namespace

int BakeIcons(const std::filesystem::path& folder, int size) {
  // Must come before the window opens. The last argument, 0, keeps a driver the user has already
  // set.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The folder itself is checked instead of the error code, so one that already exists is fine.
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "bake-icons: cannot make the folder %s\n", folder.string().c_str());
    return 1;
  }
  std::string error;
  platform::render::WindowOptions options;
  options.title = "Diner Revival pictures";
  // The window only supplies the GL context; the pictures come from the Target, so its size
  // doesn't limit theirs.
  options.width = 64;
  options.height = 64;
  options.resizable = false;
  std::unique_ptr<platform::render::GlWindow> window = platform::render::GlWindow::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "bake-icons: no OpenGL window: %s\n", error.c_str());
    return 1;
  }
  platform::render::SceneRenderer renderer;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "bake-icons: %s\n", error.c_str());
    return 1;
  }
  // The catalogue loads on the main menu; the plates stand in the gameplay scene.
  platform::World world;
  // The order fixes the indices used below: 0 is the main menu, 1 the gameplay scene.
  world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  if (!world.LoadSceneNow(0)) return 1;
  // Waits at most 600 steps, 10 seconds of game time, so a catalogue that never loads can't hang
  // the tool.
  for (int frame = 0; frame < 600 && !(game::GameManager::instance && game::GameManager::instance->isDataLoaded); ++frame)
    world.Step(1.0f / 60.0f);
  if (!world.LoadSceneNow(1)) return 1;
  const std::vector<Sitting> sittings = WhatToBake(world);
  // Only the studio is seen.
  for (SceneObject* root : world.roots()) root->SetActive(false);
  platform::Camera* camera = nullptr;
  SceneObject* studio = BuildStudio(world, camera);
  const Target target(size * 2);
  if (!target.ok()) {
    std::fprintf(stderr, "bake-icons: no offscreen target of %d pixels\n", size * 2);
    return 1;
  }
  int baked = 0;
  for (const Sitting& sitting : sittings)
    if (BakeOne(world, renderer, target, size, *studio, *camera->object(), camera->fieldOfView, sitting, folder)) ++baked;
  std::printf("baked %d of %zu pictures into %s\n", baked, sittings.size(), folder.string().c_str());
  // Success needs every listed picture written and at least one of them: 0 of 0 is a failure.
  // Records that WhatToBake left out are not in the total.
  return baked == static_cast<int>(sittings.size()) && baked > 0 ? 0 : 1;
}

}  // namespace desktop
