/*
 * Wipes paint off flat rectangles by lowering the alpha of a texture and counts how much is left.
 * A particle hit reaches PaintService, which offers the sphere to the enabled meshes that joined
 * its list; each turns it into an ellipse in texture coordinates and passes that to the
 * PaintableTexture on the same object. The texture raises its revision when texels change, and
 * ChannelCounter compares that number to decide whether to count again. Meshes join the list when
 * enabled and leave it when disabled or destroyed.
 */
#include "platform/paint/paintable.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {
// Textures larger than this are clamped (a stain mask is small; this keeps a bad file from
// allocating gigabytes).
constexpr int kMaxTextureSide = 2048;

// Rounds to the nearest step after clamping, so 0.5 becomes 128 and values outside 0 to 1 become 0
// or 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// ---------------------------------------------------------------- PaintableTexture

void PaintableTexture::EnsurePixels() const {
  const int w = std::clamp(width, 1, kMaxTextureSide);
  const int h = std::clamp(height, 1, kMaxTextureSide);
  // Only a changed size or an empty buffer causes a refill, which discards earlier erasing. A new
  // color alone has no effect until Reset.
  if (!pixels_.empty() && builtWidth_ == w && builtHeight_ == h) return;
  builtWidth_ = w;
  builtHeight_ = h;
  pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  const std::uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + static_cast<long>(i));
}

const std::vector<std::uint8_t>& PaintableTexture::pixels() const {
  EnsurePixels();
  return pixels_;
}

void PaintableTexture::Reset() {
  // Emptying the buffer is what forces EnsurePixels to refill it, since the size usually still
  // matches.
  pixels_.clear();
  EnsurePixels();
  ++revision_;
}

// Positions outside the texture read as 0, the same as fully erased. In a texture 4 wide, texel
// (1, 2) has its alpha at byte (2 * 4 + 1) * 4 + 3 = 39.
std::uint8_t PaintableTexture::AlphaAt(int x, int y) const {
  EnsurePixels();
  if (x < 0 || y < 0 || x >= builtWidth_ || y >= builtHeight_) return 0;
  return pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(builtWidth_) + static_cast<std::size_t>(x)) * 4 + 3];
}

// Scales down the alpha of texels whose centre lies in the ellipse and returns how many changed.
// The negated comparisons also turn away NaN, which a plain <= 0 would let through.
int PaintableTexture::Erase(const glm::vec2& uv, const glm::vec2& radii, float opacity) {
  EnsurePixels();
  if (!(radii.x > 0.0f) || !(radii.y > 0.0f) || !(opacity > 0.0f)) return 0;
  const float keep = 1.0f - std::min(opacity, 1.0f);
  const int w = builtWidth_, h = builtHeight_;
  // Texel centres inside the ellipse.
  const int x0 = std::max(0, static_cast<int>(std::floor((uv.x - radii.x) * static_cast<float>(w))));
  // The box may take in a texel too many; the centre test sorts that out. With width 8, uv.x 0.5
  // and radius 0.25 it spans 2 to 6, but texel 6 has its centre at 0.8125, giving du = 1.25, and
  // is skipped.
  const int x1 = std::min(w - 1, static_cast<int>(std::ceil((uv.x + radii.x) * static_cast<float>(w))));
  const int y0 = std::max(0, static_cast<int>(std::floor((uv.y - radii.y) * static_cast<float>(h))));
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil((uv.y + radii.y) * static_cast<float>(h))));
  int changed = 0;
  for (int y = y0; y <= y1; ++y) {
    const float dv = ((static_cast<float>(y) + 0.5f) / static_cast<float>(h) - uv.y) / radii.y;
    for (int x = x0; x <= x1; ++x) {
      const float du = ((static_cast<float>(x) + 0.5f) / static_cast<float>(w) - uv.x) / radii.x;
      if (du * du + dv * dv > 1.0f) continue;
      std::uint8_t& a = pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3];
      // Rounding down lets repeated light strokes reach zero: at keep 0.75 an alpha of 1 becomes
      // 0, where rounding to nearest would hold it at 1.
      const auto next = static_cast<std::uint8_t>(std::floor(static_cast<float>(a) * keep));
      if (next != a) {
        a = next;
        ++changed;
      }
    }
  }
  if (changed) ++revision_;
  return changed;
}

// ---------------------------------------------------------------- ChannelCounter

void ChannelCounter::Recount() {
  // A disabled counter, or one without a texture, keeps its last figures.
  if (!isActiveAndEnabled()) return;
  PaintableTexture* texture = object()->GetComponent<PaintableTexture>();
  if (!texture) return;
  // Both the revision and the threshold must match, as either can change the count.
  if (counted_ == texture->revision() && countedThreshold_ == threshold) return;
  const auto& px = texture->pixels();
  // A threshold of 0.5 gives a limit of 127, so alphas from 128 up count. At 1.0 the limit is 255
  // and nothing counts.
  const int limit = static_cast<int>(std::floor(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
  int a = 0;
  for (std::size_t i = 3; i < px.size(); i += 4)
    if (px[i] > limit) ++a;
  countA_ = a;
  total_ = static_cast<int>(px.size() / 4);
  counted_ = texture->revision();
  countedThreshold_ = threshold;
}

int ChannelCounter::CountA() {
  Recount();
  return countA_;
}

int ChannelCounter::Total() {
  Recount();
  return total_;
}

float ChannelCounter::RatioA() {
  Recount();
  // The total is 0 until a first count has succeeded; the ratio is then 0 and not a division by
  // zero.
  return total_ > 0 ? static_cast<float>(countA_) / static_cast<float>(total_) : 0.0f;
}

// ---------------------------------------------------------------- PaintableMesh

PaintableMesh::~PaintableMesh() {
  // The service outlives the scene's components; find it only if we joined it.
  if (registered_ && object())
    if (auto* s = world().GetService<PaintService>()) std::erase(s->meshes_, this);
}

void PaintableMesh::OnEnable() {
  // Templates stay off the list, and registered_ prevents a double entry, which would erase twice
  // per hit.
  if (!object() || object()->isTemplate() || registered_) return;
  PaintService::Of(world()).meshes_.push_back(this);
  registered_ = true;
}

void PaintableMesh::OnDisable() {
  if (!registered_) return;
  if (auto* s = world().GetService<PaintService>()) std::erase(s->meshes_, this);
  registered_ = false;
}

// The rectangle is centred on the object's origin in its local XY plane: with size.x 2, a local x
// of 0.5 maps to 0.75. Points beyond the edges give values outside 0 to 1.
glm::vec2 PaintableMesh::TextureCoordinate(const glm::vec3& point) const {
  const glm::vec3 local = object()->InverseTransformPoint(point);
  const glm::vec2 s(size.x != 0.0f ? size.x : 1.0f, size.y != 0.0f ? size.y : 1.0f);
  return glm::vec2(local.x / s.x + 0.5f, local.y / s.y + 0.5f);
}

int PaintableMesh::EraseSphere(const glm::vec3& point, float radius, float opacity) {
  PaintableTexture* texture = object() ? object()->GetComponent<PaintableTexture>() : nullptr;
  if (!texture || !(radius > 0.0f)) return 0;
  const glm::vec3 normal = glm::normalize(object()->TransformDirection(glm::vec3(0, 0, 1)));
  const float offPlane = glm::dot(point - object()->position(), normal);
  if (std::abs(offPlane) >= radius) return 0;
  // The sphere cuts the plane in a disc: radius 5 at a distance of 3 leaves a disc of radius 4.
  const float disc = std::sqrt(radius * radius - offPlane * offPlane);
  const glm::vec3 scale = glm::abs(object()->lossyScale());
  // The disc is measured in world units, so the object's scale belongs in here, whereas
  // TextureCoordinate already works in local space. A disc of 0.5 on a side 2 long covers a radius
  // of 0.25 in texture coordinates.
  const glm::vec2 worldSize(std::abs(size.x) * scale.x, std::abs(size.y) * scale.y);
  if (!(worldSize.x > 0.0f) || !(worldSize.y > 0.0f)) return 0;
  const glm::vec2 uv = TextureCoordinate(point);
  const glm::vec2 radii(disc / worldSize.x, disc / worldSize.y);
  if (uv.x + radii.x < 0.0f || uv.x - radii.x > 1.0f || uv.y + radii.y < 0.0f || uv.y - radii.y > 1.0f) return 0;
  return texture->Erase(uv, radii, opacity);
}

// ---------------------------------------------------------------- PaintService and the spray

PaintService::~PaintService() {
  // Meshes that outlive the service must not believe they are still on its list.
  for (PaintableMesh* m : meshes_) m->registered_ = false;
}

PaintService& PaintService::Of(World& world) { return world.EnsureService<PaintService>(world); }

int PaintService::EraseSphere(const glm::vec3& point, float radius, float opacity) {
  int changed = 0;
  // Walks a copy, so a change to the list during the loop cannot invalidate the iteration.
  const std::vector<PaintableMesh*> meshes = meshes_;
  for (PaintableMesh* m : meshes)
    if (m->isActiveAndEnabled()) changed += m->EraseSphere(point, radius, opacity);
  return changed;
}

void PaintSpray::OnParticleHit(const ParticleHit& hit) {
  if (!isActiveAndEnabled()) return;
  // Without a service there is no list of meshes to paint, so the hit is dropped.
  if (auto* service = world().GetService<PaintService>()) service->EraseSphere(hit.point, radius, opacity);
}

void RegisterPaintComponents(ComponentRegistry& registry) {
  registry.Register<PaintableTexture>("PaintableTexture")
      .Field("width", &PaintableTexture::width)
      .Field("height", &PaintableTexture::height)
      .Field("color", &PaintableTexture::color);
  registry.Register<ChannelCounter>("ChannelCounter").Field("threshold", &ChannelCounter::threshold);
  registry.Register<PaintableMesh>("PaintableMesh").Field("size", &PaintableMesh::size);
  registry.Register<PaintSpray>("PaintSpray").Field("radius", &PaintSpray::radius).Field("opacity", &PaintSpray::opacity);
}

}  // namespace platform
