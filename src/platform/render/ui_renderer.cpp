/*
 * Turns the scene's canvases, the billboard labels and the on-screen controls into Dear ImGui
 * draw-list commands and renders them with OpenGL. Init must succeed first; then a frame runs
 * Begin, the Draw methods and End, because Begin computes the pixel scale that they use to convert
 * screen pixels into ImGui's units. DrawWidgets flattens the root canvases into one list, parents
 * before children, and takes each object through layout rectangle, state tint, graphics and, for a
 * childless one, a plain control. Widgets and labels share the background draw list, so whichever
 * is drawn later covers the other, while the overlay uses the foreground list and stays on top
 * whatever the order of calls.
 */
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/log/log.h"
#include "platform/render/font_lookup.h"
#include "platform/render/sprite_cache.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace platform::render {

namespace {

// What a picture that cannot be shown says: its own text, or its sprite's name read as words
// ("item_booth_table" as "booth table").
std::string MissingPictureText(const Image& image) {
  if (!image.missingText.empty()) return image.missingText;
  std::string name = image.sprite;
  // At most one prefix goes: the break keeps a name such as "item_icon_x" from losing both, so it
  // reads "icon x".
  for (const char* prefix : {"item_", "icon_", "dish_", "cat_", "sub_"})
    if (name.rfind(prefix, 0) == 0) {
      name.erase(0, std::string(prefix).size());
      break;
    }
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

constexpr float kPi = std::numbers::pi_v<float>;

ImU32 ToU32(glm::vec4 c) {
  // Clamping comes first because IM_COL32 packs the channels by shifting: a value above 255 would
  // spill into its neighbour. Adding 0.5 rounds to the nearest step, so 0.5 gives 127.5 + 0.5 =
  // 128.
  c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return IM_COL32(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f),
                  static_cast<int>(c.a * 255.0f + 0.5f));
}

bool Contains(const std::vector<const SceneObject*>& list, const SceneObject* o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

// A canvas drawn on its own (not a nested canvas with a rectangle inside another canvas).
bool IsRootCanvas(const SceneObject& o) {
  // A canvas without a RectTransform counts as a root even inside another canvas, since it has no
  // rectangle to be laid out by there.
  if (!o.GetComponent<Canvas>()) return false;
  const SceneObject* parent = o.parent();
  return !(parent && CanvasOf(*parent) && o.GetComponent<RectTransform>());
}

// The objects to draw in the widget model's order (see GraphicsInDrawOrder), with the sliders
// and toggles that have no pictures of their own among them.
void Collect(const SceneObject& o, std::vector<const SceneObject*>& out, bool top) {
  // An inactive object ends the walk for its whole subtree. A root canvas met below the start is
  // skipped, because ObjectsInDrawOrder collects it by itself and it would otherwise be drawn
  // twice; `top` exempts the canvas the walk starts from. A parent is added before its children,
  // so the children paint over it.
  if (!o.activeInHierarchy()) return;
  if (!top && IsRootCanvas(o)) return;
  out.push_back(&o);
  for (const auto& child : o.children()) Collect(*child, out, false);
}

// Every root canvas's widgets, the canvases by their sorting order (equal orders as found).
std::vector<const SceneObject*> ObjectsInDrawOrder(const World& world) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* c : world.FindObjectsOfType<Canvas>())
    if (IsRootCanvas(*c->object())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<const SceneObject*> objects;
  for (const Canvas* c : canvases) Collect(*c->object(), objects, true);
  return objects;
}

// Screen pixels per layout unit: the scale of the root canvas the widget is drawn on.
float CanvasUnit(const SceneObject& o, glm::vec2 screenSize) {
  const Canvas* root = nullptr;
  // The walk starts at the widget itself and passes nested canvases by, so only the root's scale
  // counts. An object under no root canvas gets a scale of 1.
  for (const SceneObject* p = &o; p && !root; p = p->parent())
    if (IsRootCanvas(*p)) root = p->GetComponent<Canvas>();
  return root ? root->ScaleFor(screenSize) : 1.0f;
}

// A button or toggle tints its own pictures by its state.
glm::vec4 StateTint(const SceneObject& o, const UiOverlay& overlay) {
  glm::vec4 tint(1.0f);
  // The first matching state wins: not interactable, then pressed, then hovered. A held widget
  // under the mouse therefore shows the pressed tint, and a disabled Selectable component gives no
  // tint at all.
  if (const auto* sel = o.GetComponent<Selectable>(); sel && sel->enabled()) {
    if (!sel->interactable)
      tint = {0.78f, 0.78f, 0.78f, 0.55f};
    else if (Contains(overlay.pressed, &o))
      tint = {0.75f, 0.75f, 0.75f, 1.0f};
    else if (overlay.hovered == &o)
      tint = {0.93f, 0.93f, 0.93f, 1.0f};
  }
  return tint;
}

// A horizontal or vertical fill: the part of the rectangle and of the picture that shows.
void CropToFill(const Image& image, float fill, glm::vec2& mn, glm::vec2& sz, glm::vec2& uvMin, glm::vec2& uvMax) {
  // The rectangle and the texture range shrink by the same share, so the picture is cut and not
  // squeezed. With a width of 200 and a fill of 0.25, origin 0 keeps the left 50 pixels and u from
  // 0 to 0.25; origin 1 moves the left edge by 150 and keeps u from 0.75 to 1. The edge has to
  // move before the size is overwritten, as the shift needs the old size.
  if (image.fillMethod == FillMethod::Horizontal) {
    const float w = sz.x * fill;
    if (image.fillOrigin == 1) {
      mn.x += sz.x - w;
      uvMin.x = 1.0f - fill;
    } else {
      uvMax.x = fill;
    }
    sz.x = w;
  } else {
    const float h = sz.y * fill;
    if (image.fillOrigin == 1) {  // from the top
      uvMax.y = fill;
    } else {
      // Any origin but 1 fills from the bottom: a height of 100 at 0.3 moves the top edge down by
      // 70 and shows v from 0.7 to 1.
      mn.y += sz.y - h;
      uvMin.y = 1.0f - fill;
    }
    sz.y = h;
  }
}

}  // namespace

// Undoes Init in reverse: the backends keep their state in the ImGui context, so the context goes
// last. The flags tell how far Init came, so a renderer whose Init failed halfway, or never ran,
// shuts down only what was started.
UiRenderer::~UiRenderer() {
  if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
  if (context_) ImGui::DestroyContext();
}

bool UiRenderer::Init(SDL_Window* window, void* glContext, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Set at once, so that the destructor frees the context even when a backend below fails to
  // start.
  context_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ImGui's own is saved
  io.LogFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    error = "the ImGui SDL backend did not start";
    return false;
  }
  sdlBackend_ = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the ImGui OpenGL backend did not start";
    return false;
  }
  glBackend_ = true;
  std::string tried;
  const std::filesystem::path font = FindUiFont(tried);
  if (!font.empty()) {
    ImFontConfig config;
    config.OversampleH = 2;
    // Three sizes, so that a text is never shrunk far from the size its glyphs were made at: a
    // phone-sized window's small texts stay readable.
    const std::string file = font.string();
    tiny_ = io.Fonts->AddFontFromFileTTF(file.c_str(), 13.0f, &config, io.Fonts->GetGlyphRangesDefault());
    small_ = io.Fonts->AddFontFromFileTTF(file.c_str(), 24.0f, &config, io.Fonts->GetGlyphRangesDefault());
    large_ = io.Fonts->AddFontFromFileTTF(file.c_str(), 64.0f, &config, io.Fonts->GetGlyphRangesDefault());
    if (!tiny_ || !small_ || !large_) tried = font.string() + " could not be read as a font";
  }
  // One missing size replaces all three with the built-in font, so after a successful Init FontFor
  // has a font for any size. With no font file the pointers are still null here, and this same
  // branch serves that case.
  if (!tiny_ || !small_ || !large_) {
    log::Warn("ui: no font: " + tried + "; texts use ImGui's built-in font");
    tiny_ = small_ = large_ = io.Fonts->AddFontDefault();
  }
  return true;
}

// The backend makes the font atlas's texture on its first frame, white with the glyphs in alpha
// (four bytes a texel). The same texture keeps only the alpha (one byte a texel) and reads as
// white with it, so text looks the same; the atlas's pixels on the CPU side (several megabytes at
// three sizes) are not needed again.
void UiRenderer::ShrinkFontTexture() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* alpha = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
  const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID));
  if (alpha && texture) {
    // The texture binding and the unpack alignment are put back afterwards, so GL code that runs
    // later finds them as they were.
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The alpha rows are packed one byte a texel. With the default alignment of 4, a width not
    // divisible by four would be read with padding that is not there, and the glyphs would come
    // out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  }
  // This also frees the alpha pixels that Begin tests for, so the conversion is not repeated every
  // frame.
  atlas.ClearTexData();
}

// Each font serves sizes up to slightly above its own: 15 pixels from the 13-pixel glyphs, 30 from
// the 24-pixel ones. That keeps enlargement to 1.25 times at most up to 30 pixels; larger texts
// use the 64-pixel glyphs.
ImFont* UiRenderer::FontFor(float pixels) const { return pixels <= 15.0f ? tiny_ : pixels <= 30.0f ? small_ : large_; }

void UiRenderer::Begin() {
  // The OpenGL backend goes first because it creates the font texture that ShrinkFontTexture then
  // replaces.
  ImGui_ImplOpenGL3_NewFrame();
  if (ImGui::GetIO().Fonts->TexPixelsAlpha8) ShrinkFontTexture();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  // Read after the SDL backend's new frame, which updates the framebuffer scale. With a scale of 2
  // the factor is 0.5, so pixel 300 becomes 150 ImGui units; a scale of zero falls back to 1
  // instead of dividing by it.
  pixelScale_ = {io.DisplayFramebufferScale.x > 0 ? 1.0f / io.DisplayFramebufferScale.x : 1.0f,
                 io.DisplayFramebufferScale.y > 0 ? 1.0f / io.DisplayFramebufferScale.y : 1.0f};
}

void UiRenderer::End() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawText(const std::string& text, glm::vec2 min, glm::vec2 size, float pixels, int alignment, glm::vec4 color) {
  if (text.empty() || pixels < 1.0f || color.a <= 0.0f) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* font = FontFor(pixels);
  const float scale = pixels / font->FontSize;
  // At least one text height wide, so a very narrow box still leaves room to wrap in.
  const float wrap = std::max(size.x, pixels);
  // Break the text into lines that fit the width, so that each line can be aligned.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  std::vector<Line> lines;
  const char* s = text.c_str();
  const char* end = s + text.size();
  while (s < end) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
    const char* lineEnd = nl ? nl : end;
    const char* cut = font->CalcWordWrapPositionA(scale, s, lineEnd, wrap);
    // Guarantees progress when not even one character fits, as the loop would otherwise never end.
    // On an empty line `cut` stays at the newline, and an empty entry is stored, so "a\n\nb" takes
    // three lines.
    if (cut <= s) cut = std::min(lineEnd, s + 1);
    // Trailing spaces are left out of the measured width, or centred and right-aligned lines would
    // sit too far left.
    const char* visibleEnd = cut;
    while (visibleEnd > s && visibleEnd[-1] == ' ') --visibleEnd;
    lines.push_back({s, visibleEnd, font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, s, visibleEnd).x});
    // Spaces at a wrap are dropped so that the next line starts flush. Those after a newline stay,
    // because the newline is stepped over only after this skipping.
    s = cut;
    while (s < lineEnd && *s == ' ') ++s;
    if (s == lineEnd && nl) ++s;
  }
  const float lineHeight = pixels * 1.15f;
  const float total = lineHeight * static_cast<float>(lines.size());
  // The alignment counts 0 to 8 by rows from the top left, so 4 is column 1, row 1: the middle
  // centre.
  const int column = alignment % 3, row = alignment / 3;
  // Two lines at 20 pixels take 46; in a box 100 high the middle row starts 27 below the top. A
  // text taller than its box is not cut: it spills evenly both ways from the middle row and
  // upwards from the bottom row.
  float y = min.y + (row == 0 ? 0.0f : row == 1 ? (size.y - total) * 0.5f : size.y - total);
  // Weighted brightness: white (1.0) and yellow (0.89) count as light, pure green (0.59) and red
  // (0.3) do not.
  const bool light = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.6f;
  for (const Line& l : lines) {
    const float x = min.x + (column == 0 ? 0.0f : column == 1 ? (size.x - l.width) * 0.5f : size.x - l.width);
    const ImVec2 at(x * pixelScale_.x, y * pixelScale_.y);
    const float imguiPixels = pixels * pixelScale_.y;
    if (light)  // a soft shadow keeps light text readable over the scene
      dl->AddText(font, imguiPixels, ImVec2(at.x + std::max(1.0f, pixels * 0.05f), at.y + std::max(1.0f, pixels * 0.05f)),
                  ToU32({0, 0, 0, color.a * 0.45f}), l.begin, l.end);
    dl->AddText(font, imguiPixels, at, ToU32(color), l.begin, l.end);
    y += lineHeight;
  }
}

void UiRenderer::DrawWidgets(const World& world, glm::vec2 screenSize, SpriteCache* sprites, const UiOverlay& overlay) {
  const std::vector<const SceneObject*> objects = ObjectsInDrawOrder(world);
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const SceneObject* o : objects) {
    const auto rect = ScreenRect(*o, screenSize);
    // An object without a rectangle or with an empty one is skipped alone; its children are in the
    // list themselves and are judged by their own rectangles.
    if (!rect || rect->size.x <= 0.0f || rect->size.y <= 0.0f) continue;
    const float unit = CanvasUnit(*o, screenSize);
    const glm::vec4 tint = StateTint(*o, overlay);
    DrawGraphics(dl, *o, rect->min, rect->size, unit, tint, screenSize, sprites);
    // Any child, whatever it holds, turns the plain look off.
    if (o->childCount() == 0) DrawBareControl(dl, *o, rect->min, rect->size, tint);
  }
}

ImVec2 UiRenderer::ToImGui(glm::vec2 p) const { return ImVec2(p.x * pixelScale_.x, p.y * pixelScale_.y); }

void UiRenderer::DrawGraphics(ImDrawList* dl, const SceneObject& o, glm::vec2 min, glm::vec2 size, float unit, glm::vec4 tint,
                              glm::vec2 screenSize, SpriteCache* sprites) {
  for (const Graphic* g : o.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    // The tint multiplies the graphic's own colour, so a non-interactable widget keeps its hue but
    // drops to 55 percent of its alpha.
    const glm::vec4 color = g->color.vec() * tint;
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      DrawImage(dl, *image, min, size, color, unit, screenSize, sprites);
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      DrawText(text->text, min, size, static_cast<float>(text->fontSize) * unit, static_cast<int>(text->alignment), color);
    }
  }
}

void UiRenderer::DrawImage(ImDrawList* dl, const Image& image, glm::vec2 min, glm::vec2 size, glm::vec4 color, float unit,
                           glm::vec2 screenSize, SpriteCache* sprites) {
  // The backdrop covers the whole screen, not just the image's rectangle, and comes before the
  // fill is looked at, so it shows even with a fill of zero. Its alpha is multiplied by the
  // image's, so both fade together.
  if (image.hasBackdrop())
    dl->AddRectFilled(ToImGui(glm::vec2(0.0f)), ToImGui(screenSize), ToU32(image.backdrop.vec() * glm::vec4(1, 1, 1, color.a)));
  glm::vec2 mn = min, sz = size;
  const SpriteCache::Sprite* sprite = sprites ? sprites->Find(image.sprite) : nullptr;
  if (sprite && image.keepAspect && sprite->size.y > 0) {
    const float aspect = static_cast<float>(sprite->size.x) / static_cast<float>(sprite->size.y);
    // Fits the sprite inside the rectangle and centres it: a 200 by 100 sprite in a 100 by 100
    // rectangle becomes 100 by 50, moved down by 25. The height check above keeps the aspect from
    // dividing by zero.
    const glm::vec2 fit = sz.x / sz.y > aspect ? glm::vec2(sz.y * aspect, sz.y) : glm::vec2(sz.x, sz.x / aspect);
    mn += (sz - fit) * 0.5f;
    sz = fit;
  }
  glm::vec2 uvMin(0.0f), uvMax(1.0f);
  const float fill = image.fillAmount();
  const bool filled = image.type == ImageType::Filled;
  if (filled && fill <= 0.0f) return;
  if (filled && (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical)) {
    CropToFill(image, fill, mn, sz, uvMin, uvMax);
  } else if (filled && fill < 1.0f) {
    // A partial radial fill is a pie in the plain colour. A full one does not come here and is
    // drawn like an unfilled image.
    DrawRadialFill(dl, image, fill, mn, sz, color);
    return;
  }
  if (sprite) {
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(sprite->texture)), ToImGui(mn), ToImGui(mn + sz),
                 ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y), ToU32(color));
  } else {
    // Small panels and buttons get softly rounded corners; full-screen backdrops stay square.
    const bool backdrop = sz.x >= screenSize.x * 0.6f && sz.y >= screenSize.y * 0.6f;
    // The radius is at most a quarter of the shorter side: a 200 by 40 button at unit 1 gets 10,
    // not 12. Only a panel that spans 60 percent of the screen both ways counts as a backdrop.
    const float rounding = backdrop ? 0.0f : std::min(12.0f * unit, std::min(sz.x, sz.y) * 0.25f);
    if (image.sprite.empty()) {
      dl->AddRectFilled(ToImGui(mn), ToImGui(mn + sz), ToU32(color), rounding * pixelScale_.y);
    } else {
      // A picture that cannot be shown says what it is instead of leaving a blank square.
      const glm::vec4 card(0.93f, 0.91f, 0.86f, color.a);
      dl->AddRectFilled(ToImGui(mn), ToImGui(mn + sz), ToU32(card), rounding * pixelScale_.y);
      // A 100 by 100 card at unit 1 gets the smaller of 22 and 16, so 16-pixel text. The text box
      // below leaves a margin of 8 percent on every side.
      const float pixels = std::clamp(std::min(sz.y * 0.22f, sz.x * 0.16f), 8.0f, 28.0f * unit);
      DrawText(MissingPictureText(image), mn + sz * 0.08f, sz * 0.84f, pixels, 4, {0.2f, 0.18f, 0.16f, color.a});
    }
  }
}

void UiRenderer::DrawRadialFill(ImDrawList* dl, const Image& image, float fill, glm::vec2 mn, glm::vec2 sz, glm::vec4 color) {
  const glm::vec2 c = mn + sz * 0.5f;
  // 1.42 is just above the square root of two, so the circle reaches the corners: 71 against 70.7
  // for a 100 by 100 image. The clip rectangle then cuts the pie to the image's shape.
  const float radius = 0.5f * std::max(sz.x, sz.y) * 1.42f;
  const float span = 2.0f * kPi * fill * (image.fillMethod == FillMethod::Radial360 ? 1.0f
                                          : image.fillMethod == FillMethod::Radial180 ? 0.5f
                                                                                       : 0.25f);
  // With y pointing down, minus a quarter turn is straight up and growing angles run clockwise,
  // which is why the anticlockwise case subtracts the span.
  const float start = -0.5f * kPi;
  dl->PushClipRect(ToImGui(mn), ToImGui(mn + sz), true);
  dl->PathLineTo(ToImGui(c));
  if (image.fillClockwise)
    dl->PathArcTo(ToImGui(c), radius * pixelScale_.x, start, start + span, 48);
  else
    dl->PathArcTo(ToImGui(c), radius * pixelScale_.x, start, start - span, 48);
  dl->PathFillConvex(ToU32(color));
  dl->PopClipRect();
}

void UiRenderer::DrawBareControl(ImDrawList* dl, const SceneObject& o, glm::vec2 mn, glm::vec2 sz, glm::vec4 tint) {
  if (const auto* slider = o.GetComponent<Slider>(); slider && slider->enabled()) {
    // The track takes 30 percent of the height, but at least 8 pixels and never more than the
    // rectangle: 40 gives 12, 20 gives 8, 6 gives 6.
    const float h = std::min(sz.y, std::max(8.0f, sz.y * 0.3f));
    const glm::vec2 track(mn.x, mn.y + (sz.y - h) * 0.5f);
    const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
    dl->AddRectFilled(ToImGui(track), ToImGui(track + glm::vec2(sz.x, h)), ToU32(glm::vec4(0.2f, 0.2f, 0.22f, 0.85f) * tint),
                      h * 0.5f);
    dl->AddRectFilled(ToImGui(track), ToImGui(track + glm::vec2(sz.x * t, h)), ToU32(glm::vec4(0.95f, 0.72f, 0.2f, 1.0f) * tint),
                      h * 0.5f);
    // The knob is centred on the end of the filled part and has a radius of at least 12 pixels, so
    // it reaches past the rectangle at either end and on low sliders.
    dl->AddCircleFilled(ToImGui({mn.x + sz.x * t, mn.y + sz.y * 0.5f}), std::max(sz.y * 0.5f, 12.0f) * pixelScale_.y,
                        ToU32(glm::vec4(1.0f) * tint), 32);
  } else if (const auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->enabled()) {
    const float side = std::min(sz.x, sz.y);
    // The box is a square at the left edge, centred vertically. The mark spans 22 to 78 percent of
    // it: 11 to 39 in a box of 50.
    const glm::vec2 box(mn.x, mn.y + (sz.y - side) * 0.5f);
    dl->AddRectFilled(ToImGui(box), ToImGui(box + glm::vec2(side)), ToU32(glm::vec4(0.2f, 0.2f, 0.22f, 0.85f) * tint), side * 0.2f);
    if (toggle->isOn)
      dl->AddRectFilled(ToImGui(box + glm::vec2(side * 0.22f)), ToImGui(box + glm::vec2(side * 0.78f)),
                        ToU32(glm::vec4(0.95f, 0.72f, 0.2f, 1.0f) * tint), side * 0.12f);
  }
}

void UiRenderer::DrawLabels(const std::vector<WorldLabel>& labels) {
  for (const WorldLabel& l : labels) {
    const float px = std::clamp(l.pixelHeight, 10.0f, 96.0f);
    // The box is centred on the label's point: 20-pixel text gets 240 by 26, enough for one line
    // of 23. A longer text wraps and grows equally up and down from the point.
    const glm::vec2 box(px * 12.0f, px * 1.3f);
    DrawText(l.text, l.screen - box * 0.5f, box, px, static_cast<int>(TextAnchor::MiddleCenter), l.color);
  }
}

void UiRenderer::DrawOverlay(const UiOverlay& overlay, glm::vec2 screenSize) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  auto P = [&](glm::vec2 p) { return ImVec2(p.x * pixelScale_.x, p.y * pixelScale_.y); };
  if (overlay.showTouchControls) {
    // The base is drawn at 1.25 times the range and the handle at half of it: a range of 80 gives
    // radii of 100 and 40. The floor of 20 keeps the stick visible when the range is tiny or zero.
    const float r = std::max(20.0f, overlay.joystickRange);
    dl->AddCircleFilled(P(overlay.joystickCenter), r * 1.25f * pixelScale_.y, IM_COL32(20, 20, 24, 70), 48);
    dl->AddCircle(P(overlay.joystickCenter), r * 1.25f * pixelScale_.y, IM_COL32(255, 255, 255, 90), 48, 3.0f);
    dl->AddCircleFilled(P(overlay.joystickCenter + overlay.joystickHandle), r * 0.5f * pixelScale_.y, IM_COL32(255, 255, 255, 120),
                        32);
  }
  if (overlay.crosshair) {
    const glm::vec2 c = screenSize * 0.5f;
    // The larger dark dot goes first and leaves a rim around the light one, so the crosshair shows
    // on bright and dark scenes alike.
    dl->AddCircleFilled(P(c), 3.5f, IM_COL32(0, 0, 0, 110), 12);
    dl->AddCircleFilled(P(c), 2.2f, IM_COL32(255, 255, 255, 200), 12);
  }
  if (!overlay.cornerText.empty()) {
    // The panel has a fixed size at the top right, and the text starts 8 pixels inside its left
    // edge. The text is neither wrapped nor cut, so a long one runs out of the panel.
    dl->AddRectFilled(P({screenSize.x - 230.0f, 6.0f}), P({screenSize.x - 6.0f, 40.0f}), IM_COL32(0, 0, 0, 140), 6.0f);
    ImFont* font = small_;
    dl->AddText(font, 20.0f * pixelScale_.y, P({screenSize.x - 222.0f, 12.0f}), IM_COL32(255, 255, 255, 230), overlay.cornerText.c_str());
  }
}

}  // namespace platform::render
