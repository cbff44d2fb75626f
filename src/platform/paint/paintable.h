#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/world.h"

namespace platform {

class ComponentRegistry;
class PaintableMesh;

// A small RGBA mask (the stain's picture: where alpha is high, the stain shows). Painting changes
// it; the renderer uploads it again when `revision` changes.
class PaintableTexture : public Component {
 public:
  int width = 64;     // authored, texels
  int height = 64;    // authored, texels
  Color color;        // authored: what every texel starts as

  // RGBA bytes, row by row from v = 0; filled on first use.
  const std::vector<std::uint8_t>& pixels() const;
  std::uint64_t revision() const { return revision_; }
  // Lowers alpha inside the ellipse centred on (u, v) with radii (ru, rv) in texture units;
  // opacity 1 clears it. Returns the number of texels changed.
  int Erase(const glm::vec2& uv, const glm::vec2& radii, float opacity = 1.0f);
  // Back to the starting colour.
  void Reset();
  std::uint8_t AlphaAt(int x, int y) const;

 private:
  void EnsurePixels() const;
  mutable std::vector<std::uint8_t> pixels_;
  mutable int builtWidth_ = 0, builtHeight_ = 0;
  std::uint64_t revision_ = 1;
};

// Counts the mask of the PaintableTexture on its object: how many texels have alpha above
// `threshold` (the alpha count) out of all of them (the total). The count is one pass over the
// mask, made when asked and only if the mask changed since. A disabled counter does not count and
// reports what it counted last (nothing, before its first count).
class ChannelCounter : public Component {
 public:
  float threshold = 0.5f;  // authored, 0..1

  int CountA();
  int Total();
  // CountA / Total, or 0 before anything was counted.
  float RatioA();

 private:
  void Recount();
  int countA_ = 0;
  int total_ = 0;
  std::uint64_t counted_ = 0;
  float countedThreshold_ = -1.0f;
};

// Makes the PaintableTexture on its object paintable from the world: the texture is spread over
// a quad of `size` in the object's local X/Y plane, centred on its origin, u along +X and v along
// +Y. Paint reaches it while it is enabled.
class PaintableMesh : public Component {
 public:
  glm::vec2 size{1.0f, 1.0f};  // authored, local units

  // Paints a sphere of `radius` (world units) around a world point: the disc where the sphere
  // cuts the quad is erased. Returns the texels changed (0 when the sphere misses the quad).
  int EraseSphere(const glm::vec3& point, float radius, float opacity = 1.0f);
  // Where a world point falls on the texture (its projection onto the quad's plane).
  glm::vec2 TextureCoordinate(const glm::vec3& point) const;

  void OnEnable() override;
  void OnDisable() override;
  ~PaintableMesh() override;

 private:
  friend class PaintService;
  bool registered_ = false;
};

// The paintable meshes of a world, so that a hit can find the ones near it.
class PaintService : public WorldService {
 public:
  explicit PaintService(World&) {}
  ~PaintService() override;
  static PaintService& Of(World& world);

  // Erases around a world point on every enabled paintable mesh the sphere reaches.
  int EraseSphere(const glm::vec3& point, float radius, float opacity = 1.0f);
  const std::vector<PaintableMesh*>& meshes() const { return meshes_; }

 private:
  friend class PaintableMesh;
  std::vector<PaintableMesh*> meshes_;
};

// On a particle emitter (the water hose's spray): every particle that hits something erases a
// disc of `radius` on the paintable meshes around the hit point, whichever collider it struck
// (a stain's own collider is off while it is being washed; the wall behind it is hit instead).
class PaintSpray : public Component, public ParticleHitObserver {
 public:
  float radius = 0.08f;  // authored, world units
  float opacity = 1.0f;  // authored, 0..1

  void OnParticleHit(const ParticleHit& hit) override;
};

void RegisterPaintComponents(ComponentRegistry& registry);

}  // namespace platform
