#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/scene_renderer.h"

struct SDL_Window;
struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace platform {
class World;
class SceneObject;
class Image;
}  // namespace platform

namespace platform::render {

class SpriteCache;

// What the input layer tells the widget layer about the pointers, for the looks of the widgets
// and the on-screen controls. Positions are screen pixels, origin top left.
struct UiOverlay {
  const SceneObject* hovered = nullptr;  // the widget under the mouse
  std::vector<const SceneObject*> pressed;  // widgets held by a finger or the mouse
  bool showTouchControls = false;
  glm::vec2 joystickCenter{0.0f};
  glm::vec2 joystickHandle{0.0f};  // offset from the centre, +y down
  float joystickRange = 80.0f;
  bool crosshair = false;
  std::string cornerText;  // the frame counter
};

// Draws the widget model with Dear ImGui's draw lists: each Text, Image (plain, sprite, filled),
// Slider and Toggle at its layout rectangle on the current screen, in the model's drawing order,
// with DejaVu Sans. ImGui draws only; the input layer decides what a click or a touch does.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs the window and its current GL context. False with the reason in `error`.
  bool Init(SDL_Window* window, void* glContext, std::string& error);
  // One frame: Begin, Draw..., End (End renders into the bound framebuffer).
  void Begin();
  void DrawWidgets(const World& world, glm::vec2 screenSize, SpriteCache* sprites, const UiOverlay& overlay);
  void DrawLabels(const std::vector<WorldLabel>& labels);
  void DrawOverlay(const UiOverlay& overlay, glm::vec2 screenSize);
  void End();

 private:
  ImFont* FontFor(float pixels) const;
  void ShrinkFontTexture();
  void DrawText(const std::string& text, glm::vec2 min, glm::vec2 size, float pixels, int alignment, glm::vec4 color);
  // The steps of DrawWidgets for one widget at its screen rectangle (min, size), drawn into `dl`.
  ImVec2 ToImGui(glm::vec2 p) const;  // screen pixels to ImGui's units
  void DrawGraphics(ImDrawList* dl, const SceneObject& o, glm::vec2 min, glm::vec2 size, float unit, glm::vec4 tint,
                    glm::vec2 screenSize, SpriteCache* sprites);
  void DrawImage(ImDrawList* dl, const Image& image, glm::vec2 min, glm::vec2 size, glm::vec4 color, float unit, glm::vec2 screenSize,
                 SpriteCache* sprites);
  // A radial fill: a pie from the top, clockwise unless the image says otherwise.
  void DrawRadialFill(ImDrawList* dl, const Image& image, float fill, glm::vec2 mn, glm::vec2 sz, glm::vec4 color);
  // A slider or a toggle with no child pictures of its own gets a plain, finger-sized look.
  void DrawBareControl(ImDrawList* dl, const SceneObject& o, glm::vec2 mn, glm::vec2 sz, glm::vec4 tint);
  glm::vec2 pixelScale_{1.0f};  // ImGui's units per screen pixel
  ImFont* tiny_ = nullptr;
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  bool sdlBackend_ = false;
  bool glBackend_ = false;
  bool context_ = false;
};

}  // namespace platform::render
