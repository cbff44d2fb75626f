#include "platform/navigation/navigation_service.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxAgents = 256;
constexpr int kMaxPathPolys = 512;
constexpr int kQueryNodes = 4096;
// A polygon reference gives the tile at most 14 of its 22 bits: a floor that needs more than 2^14
// tiles cannot be covered.
constexpr unsigned int kMaxTileBits = 14;
// Agents stop once this close to their destination (or their stopping distance, if larger).
constexpr float kArrival = 0.05f;
// An agent's object moved by more than this from code counts as a warp.
constexpr float kWarpDistance = 0.001f;

// One collider's part in the mesh, in world space.
struct Source {
  ObjectRef<Collider> collider;
  const Collider* raw = nullptr;
  bool walkable = false;
  std::uint64_t revision = 0;
  Bounds bounds;
  std::vector<float> verts;      // x, y, z
  std::vector<int> tris;
  std::vector<float> footprint;  // convex outline on the ground (x, y, z), obstacles only
  float hmin = 0.0f, hmax = 0.0f;
};

float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain) of points on the ground plane.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> p) {
  std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  std::vector<glm::vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

void Triangulate(const Collider& c, bool walkable, Source& out) {
  const SceneObject* o = c.object();
  const glm::mat4 m = o->localToWorld();
  const ShapeDesc d = c.shape();
  std::vector<glm::vec3> points;
  if (d.kind == ShapeKind::Mesh) {
    points = ShapeWorldPoints(d, m);
    const int n = static_cast<int>(points.size());
    if (d.triangles)
      for (std::size_t i = 0; i + 2 < d.triangles->size(); i += 3) {
        const int a = (*d.triangles)[i], b = (*d.triangles)[i + 1], e = (*d.triangles)[i + 2];
        if (a < 0 || b < 0 || e < 0 || a >= n || b >= n || e >= n) continue;
        out.tris.insert(out.tris.end(), {a, b, e});
      }
  } else {
    // Spheres and capsules count as the box around them.
    points = ShapeWorldPoints(d, m);
    static const int faces[6][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : points) middle += p * 0.125f;
    for (const auto& f : faces) {
      // A floor is stood on from above: its sides and underside add nothing but cost.
      if (walkable) {
        const glm::vec3 faceMiddle = (points[f[0]] + points[f[1]] + points[f[2]] + points[f[3]]) * 0.25f;
        const glm::vec3 outward = faceMiddle - middle;
        if (outward.y <= 1e-4f * (glm::length(outward) + 1e-6f)) continue;
      }
      out.tris.insert(out.tris.end(), {f[0], f[1], f[3], f[0], f[3], f[2]});
    }
  }
  for (const glm::vec3& p : points) out.verts.insert(out.verts.end(), {p.x, p.y, p.z});
  if (!points.empty()) {
    out.bounds.min = out.bounds.max = points.front();
    for (const glm::vec3& p : points) {
      out.bounds.min = glm::min(out.bounds.min, p);
      out.bounds.max = glm::max(out.bounds.max, p);
    }
  }
}

struct RecastTile {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastTile() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

unsigned int NextPow2(unsigned int v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

}  // namespace

struct NavigationService::Impl {
  explicit Impl(NavigationService& o) : owner(o) {}
  ~Impl() { Free(); }

  NavigationService& owner;
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  NavMeshSettings used;
  std::vector<Source> sources;
  std::vector<NavMeshAgent*> agents;
  std::uint64_t seenMembership = 0;
  std::uint64_t seenSources = 0;
  glm::vec3 origin{0.0f};
  float tileWorld = 3.2f;
  int tilesX = 0, tilesZ = 0;
  float ymin = 0.0f, ymax = 0.0f;
  // The extent of the last floor too large to cover, reported once while it stays so.
  std::string refusedExtent;
  rcContext ctx{false};

  void Free() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(nav);
    nav = nullptr;
  }

  // ---------------------------------------------------------------- sources

  std::vector<Source> Gather() {
    std::vector<Source> out;
    PhysicsWorld* physics = owner.world_->GetService<PhysicsWorld>();
    if (!physics) return out;
    seenMembership = physics->membershipRevision();
    seenSources = owner.sourceRevision_;
    const NavMeshSettings& s = owner.settings_;
    for (Collider* c : physics->colliders()) {
      if (c->isTrigger || c->isCharacter()) continue;
      // Bodies that fly about are no obstacles; kinematic ones (furniture put in place) are.
      if (const RigidBody* body = c->attachedRigidbody(); body && !body->isKinematic) continue;
      bool skip = false;
      bool walkable = false;
      for (const SceneObject* p = c->object(); p && !skip; p = p->parent()) {
        for (const auto& comp : p->components()) {
          if (comp->destroyPending()) continue;
          if (auto* m = dynamic_cast<const NavMeshModifier*>(comp.get())) {
            if (m->isActiveAndEnabled() && m->ignoreFromBuild) skip = true;
          } else if (dynamic_cast<const NavMeshAgent*>(comp.get())) {
            skip = true;  // agents' own colliders walk with them
          } else if (auto* ns = dynamic_cast<const NavMeshSurface*>(comp.get())) {
            if (ns->isActiveAndEnabled() && (ns->includeChildren || p == c->object())) walkable = true;
          }
        }
      }
      if (skip) continue;
      Source src;
      src.collider = c;
      src.raw = c;
      src.walkable = walkable;
      src.revision = c->physicsRevision();
      Triangulate(*c, walkable, src);
      if (src.tris.empty()) continue;
      if (!walkable) {
        if (src.bounds.size().y < s.maxClimb) continue;  // stepped over
        if (c->shape().kind != ShapeKind::Mesh) {
          std::vector<glm::vec2> ground;
          for (std::size_t i = 0; i + 2 < src.verts.size(); i += 3) ground.emplace_back(src.verts[i], src.verts[i + 2]);
          for (const glm::vec2& g : Hull(std::move(ground))) src.footprint.insert(src.footprint.end(), {g.x, 0.0f, g.y});
          src.hmin = src.bounds.min.y - s.maxClimb;
          src.hmax = src.bounds.max.y;
        }
      }
      out.push_back(std::move(src));
    }
    return out;
  }

  // ---------------------------------------------------------------- building

  bool BuildAll(std::vector<Source> fresh) {
    sources = std::move(fresh);
    used = owner.settings_;
    Free();
    owner.lastBuild_ = NavMeshBuildStats{};
    owner.lastBuild_.fullBuild = true;
    ++owner.buildCount_;

    bool any = false;
    Bounds walk;
    for (const Source& s : sources) {
      if (!s.walkable) continue;
      if (!any) {
        walk = s.bounds;
        any = true;
      } else {
        walk.min = glm::min(walk.min, s.bounds.min);
        walk.max = glm::max(walk.max, s.bounds.max);
      }
    }
    if (!any) {
      PlaceAgents();
      return false;
    }
    tileWorld = static_cast<float>(std::max(8, used.tileSize)) * used.cellSize;
    origin = glm::vec3(walk.min.x - used.cellSize, walk.min.y, walk.min.z - used.cellSize);
    // Counted in double first: a floor authored kilometres wide (or grown to infinity by its
    // scale) must not overflow the count or stall the load building millions of tiles.
    const double acrossX = std::ceil((static_cast<double>(walk.max.x) + used.cellSize - origin.x) / tileWorld);
    const double acrossZ = std::ceil((static_cast<double>(walk.max.z) + used.cellSize - origin.z) / tileWorld);
    if (!(std::isfinite(acrossX * acrossZ) && acrossX * acrossZ <= static_cast<double>(1u << kMaxTileBits)) ||
        !std::isfinite(walk.min.y) || !std::isfinite(walk.max.y)) {
      const std::string extent = std::to_string(walk.max.x - walk.min.x) + " x " + std::to_string(walk.max.z - walk.min.z);
      if (extent != refusedExtent)
        log::Error("navigation: the walkable floor spans " + extent + " m, more than a navigation mesh of " +
                   std::to_string(1u << kMaxTileBits) + " tiles of " + std::to_string(tileWorld) +
                   " m covers; there is no navigation");
      refusedExtent = extent;
      tilesX = tilesZ = 0;
      PlaceAgents();
      return false;
    }
    refusedExtent.clear();
    tilesX = std::max(1, static_cast<int>(acrossX));
    tilesZ = std::max(1, static_cast<int>(acrossZ));
    ymin = walk.min.y - 1.0f;
    ymax = walk.max.y + used.agentHeight + 1.0f;

    const unsigned int tileBits = std::min(Log2(NextPow2(static_cast<unsigned int>(tilesX * tilesZ))), kMaxTileBits);
    const unsigned int polyBits = 22u - tileBits;
    dtNavMeshParams params{};
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    nav = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!nav || !query || dtStatusFailed(nav->init(&params)) || dtStatusFailed(query->init(nav, kQueryNodes))) {
      log::Error("navigation: the navigation mesh could not be set up");
      Free();
      PlaceAgents();
      return false;
    }
    for (int tz = 0; tz < tilesZ; ++tz)
      for (int tx = 0; tx < tilesX; ++tx) BuildTile(tx, tz);
    owner.lastBuild_.tileCount = tilesX * tilesZ;
    CountPolygons();
    ResetCrowd();
    return owner.lastBuild_.polygons > 0;
  }

  void CountPolygons() {
    int polys = 0;
    const dtNavMesh* cnav = nav;
    for (int i = 0; cnav && i < cnav->getMaxTiles(); ++i) {
      const dtMeshTile* t = cnav->getTile(i);
      if (t && t->header) polys += t->header->polyCount;
    }
    owner.lastBuild_.polygons = polys;
  }

  void BuildTile(int tx, int tz) {
    nav->removeTile(nav->getTileRefAt(tx, tz, 0), nullptr, nullptr);
    int size = 0;
    unsigned char* data = BuildTileData(tx, tz, size);
    ++owner.lastBuild_.tilesBuilt;
    if (!data) return;
    if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      log::Warn("navigation: tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be added");
    }
  }

  unsigned char* BuildTileData(int tx, int tz, int& size) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = used.cellSize;
    cfg.ch = used.cellHeight;
    cfg.walkableSlopeAngle = used.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(used.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(used.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(used.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::max(8, used.tileSize);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = origin.x + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = ymin;
    cfg.bmin[2] = origin.z + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] = origin.x + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = ymax;
    cfg.bmax[2] = origin.z + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

    auto overlaps = [&](const Source& s) {
      return s.bounds.max.x >= cfg.bmin[0] && s.bounds.min.x <= cfg.bmax[0] && s.bounds.max.z >= cfg.bmin[2] &&
             s.bounds.min.z <= cfg.bmax[2] && s.bounds.max.y >= cfg.bmin[1] && s.bounds.min.y <= cfg.bmax[1];
    };
    bool anyFloor = false;
    for (const Source& s : sources)
      if (s.walkable && overlaps(s)) anyFloor = true;
    if (!anyFloor) return nullptr;

    RecastTile t;
    t.hf = rcAllocHeightfield();
    if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    const float walkableCos = std::cos(glm::radians(cfg.walkableSlopeAngle));
    std::vector<unsigned char> areas;
    for (const Source& s : sources) {
      if (!overlaps(s)) continue;
      const int nt = static_cast<int>(s.tris.size() / 3);
      areas.assign(static_cast<std::size_t>(nt), RC_NULL_AREA);
      if (s.walkable)
        for (int i = 0; i < nt; ++i) {
          const float* a = &s.verts[3 * s.tris[3 * i]];
          const float* b = &s.verts[3 * s.tris[3 * i + 1]];
          const float* c = &s.verts[3 * s.tris[3 * i + 2]];
          const glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                         glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
          const float len = glm::length(n);
          // Either winding: authored meshes do not agree on one.
          if (len > 0.0f && std::abs(n.y) / len >= walkableCos) areas[static_cast<std::size_t>(i)] = RC_WALKABLE_AREA;
        }
      if (!rcRasterizeTriangles(&ctx, s.verts.data(), static_cast<int>(s.verts.size() / 3), s.tris.data(), areas.data(), nt,
                                *t.hf, cfg.walkableClimb))
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.hf);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf)) return nullptr;
    // Obstacles block their whole footprint (a box's inside is no floor), before the erosion
    // keeps agents their radius away from it.
    for (const Source& s : sources)
      if (!s.footprint.empty() && overlaps(s))
        rcMarkConvexPolyArea(&ctx, s.footprint.data(), static_cast<int>(s.footprint.size() / 3), s.hmin, s.hmax,
                             RC_NULL_AREA, *t.chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return nullptr;
    // Layer partitioning: quick, and made for small tiles.
    if (!rcBuildLayerRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea)) return nullptr;
    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return nullptr;
    if (t.cset->nconts == 0) return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
      return nullptr;
    if (t.pmesh->npolys == 0) return nullptr;
    // Polygons without flags are skipped by every query: give all of them the walk flag.
    for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = t.pmesh->verts;
    params.vertCount = t.pmesh->nverts;
    params.polys = t.pmesh->polys;
    params.polyAreas = t.pmesh->areas;
    params.polyFlags = t.pmesh->flags;
    params.polyCount = t.pmesh->npolys;
    params.nvp = t.pmesh->nvp;
    params.detailMeshes = t.dmesh->meshes;
    params.detailVerts = t.dmesh->verts;
    params.detailVertsCount = t.dmesh->nverts;
    params.detailTris = t.dmesh->tris;
    params.detailTriCount = t.dmesh->ntris;
    params.walkableHeight = used.agentHeight;
    params.walkableRadius = used.agentRadius;
    params.walkableClimb = used.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, t.pmesh->bmin);
    rcVcopy(params.bmax, t.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    return data;
  }

  void RebuildTiles(const std::vector<Bounds>& changed) {
    owner.lastBuild_ = NavMeshBuildStats{};
    owner.lastBuild_.tileCount = tilesX * tilesZ;
    ++owner.buildCount_;
    // A tile sees geometry up to its border; an obstacle near the edge of the next tile matters here.
    const float reach = (std::ceil(used.agentRadius / used.cellSize) + 4.0f) * used.cellSize;
    std::vector<char> dirty(static_cast<std::size_t>(tilesX * tilesZ), 0);
    // The tile a coordinate falls in, -1 or `count` beyond the mesh: an obstacle may reach far past
    // it, to infinity, and is clamped before it is made an int.
    const auto tileOf = [&](float coordinate, float from, int count) {
      const float t = std::floor((coordinate - from) / tileWorld);
      if (!(t > -1.0f)) return -1;
      if (!(t < static_cast<float>(count))) return count;
      return static_cast<int>(t);
    };
    for (const Bounds& b : changed) {
      const int x0 = std::max(0, tileOf(b.min.x - reach, origin.x, tilesX));
      const int x1 = std::min(tilesX - 1, tileOf(b.max.x + reach, origin.x, tilesX));
      const int z0 = std::max(0, tileOf(b.min.z - reach, origin.z, tilesZ));
      const int z1 = std::min(tilesZ - 1, tileOf(b.max.z + reach, origin.z, tilesZ));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) dirty[static_cast<std::size_t>(z * tilesX + x)] = 1;
    }
    for (int z = 0; z < tilesZ; ++z)
      for (int x = 0; x < tilesX; ++x)
        if (dirty[static_cast<std::size_t>(z * tilesX + x)]) BuildTile(x, z);
    CountPolygons();
    // Agents that settled for the nearest reachable point may now get closer (a door opened).
    for (NavMeshAgent* a : agents)
      if (a->crowdIndex_ >= 0 && a->hasRequest_ && a->moving_ && a->targetSnapped_) Request(*a);
  }

  // Compares the scene with what the mesh was built from and rebuilds what changed.
  void Refresh(bool force) {
    PhysicsWorld* physics = owner.world_->GetService<PhysicsWorld>();
    if (!physics) return;
    bool rescan = force || physics->membershipRevision() != seenMembership || owner.sourceRevision_ != seenSources;
    if (!rescan)
      for (const Source& s : sources)
        if (!s.collider || s.collider->physicsRevision() != s.revision) {
          rescan = true;
          break;
        }
    if (!rescan) return;
    std::vector<Source> fresh = Gather();
    std::unordered_map<const Collider*, const Source*> old;
    std::vector<Bounds> changed;
    bool floorChanged = false;
    for (const Source& s : sources) {
      if (s.collider)
        old[s.raw] = &s;
      else {
        changed.push_back(s.bounds);
        floorChanged |= s.walkable;
      }
    }
    for (const Source& n : fresh) {
      auto it = old.find(n.raw);
      if (it == old.end()) {
        changed.push_back(n.bounds);
        floorChanged |= n.walkable;
        continue;
      }
      const Source& o = *it->second;
      // Only a real change of shape or place counts (a collider's first sync is none).
      if (o.walkable != n.walkable || o.verts != n.verts) {
        changed.push_back(o.bounds);
        changed.push_back(n.bounds);
        floorChanged |= o.walkable || n.walkable;
      }
      old.erase(it);
    }
    for (const auto& [raw, o] : old) {
      changed.push_back(o->bounds);
      floorChanged |= o->walkable;
    }
    if (!force && changed.empty()) {
      sources = std::move(fresh);
      return;
    }
    if (force || floorChanged || !nav) {
      BuildAll(std::move(fresh));
    } else {
      sources = std::move(fresh);
      RebuildTiles(changed);
    }
  }

  // ---------------------------------------------------------------- the crowd

  void ResetCrowd() {
    dtFreeCrowd(crowd);
    crowd = nullptr;
    if (nav) {
      crowd = dtAllocCrowd();
      if (!crowd || !crowd->init(kMaxAgents, std::max(1.0f, used.agentRadius * 2.0f), nav)) {
        log::Error("navigation: the agent crowd could not be set up");
        dtFreeCrowd(crowd);
        crowd = nullptr;
      } else {
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &p);
        p.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(1, &p);
        p.adaptiveDivs = 7;
        p.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(2, &p);
      }
    }
    PlaceAgents();
  }

  void PlaceAgents() {
    for (NavMeshAgent* a : agents) {
      a->crowdIndex_ = -1;
      if (crowd) Place(*a, a->object()->position());
    }
  }

  // The mesh point nearest to `p`, searching wider and wider.
  dtPolyRef Nearest(const glm::vec3& p, float* out, float maxDistance = 64.0f) const {
    if (!query) return 0;
    const float center[3] = {p.x, p.y, p.z};
    for (float r = 1.0f;; r *= 4.0f) {
      const float e = std::min(r, maxDistance);
      const float extents[3] = {e, std::max(2.0f, e), e};
      dtPolyRef ref = 0;
      // Success with a zero reference means nothing was found.
      if (dtStatusSucceed(query->findNearestPoly(center, extents, &filter, &ref, out)) && ref) return ref;
      if (e >= maxDistance) return 0;
    }
  }

  dtCrowdAgentParams ParamsOf(NavMeshAgent& a) const {
    dtCrowdAgentParams ap;
    std::memset(&ap, 0, sizeof(ap));
    ap.radius = std::max(0.05f, a.radius);
    ap.height = std::max(0.1f, a.height);
    ap.maxAcceleration = std::max(0.1f, a.acceleration);
    ap.maxSpeed = std::max(0.0f, a.speed);
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 2;
    ap.separationWeight = 2.0f;
    ap.queryFilterType = 0;
    ap.userData = &a;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    return ap;
  }

  void WriteObject(NavMeshAgent& a, const float* pos) {
    SceneObject* o = a.object();
    o->SetPosition(glm::vec3(pos[0], pos[1], pos[2]));
    a.written_ = o->position();
    a.hasWritten_ = true;
  }

  bool Place(NavMeshAgent& a, const glm::vec3& at) {
    if (!crowd) return false;
    float p[3];
    if (!Nearest(at, p, 4.0f)) {
      log::Warn("navigation: '" + a.name() + "' is not near the navigation mesh");
      return false;
    }
    const dtCrowdAgentParams ap = ParamsOf(a);
    const int idx = crowd->addAgent(p, &ap);
    if (idx < 0) {
      log::Warn("navigation: no room for agent '" + a.name() + "' (at most " + std::to_string(kMaxAgents) + ")");
      return false;
    }
    a.crowdIndex_ = idx;
    a.velocity_ = glm::vec3(0.0f);
    WriteObject(a, p);
    if (a.hasRequest_ && a.moving_)
      Request(a);
    else {
      a.destination_ = glm::vec3(p[0], p[1], p[2]);
      a.moving_ = false;
      a.remaining_ = 0.0f;
    }
    return true;
  }

  void Remove(NavMeshAgent& a) {
    if (crowd && a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.velocity_ = glm::vec3(0.0f);
  }

  bool Request(NavMeshAgent& a) {
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    if (!ag || !ag->active) return false;
    float end[3];
    dtPolyRef endRef = Nearest(a.requested_, end);
    if (!endRef) {
      log::Warn("navigation: no walkable point near the destination of '" + a.name() + "'");
      return false;
    }
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!startRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    const dtStatus status = query->findPath(startRef, endRef, ag->npos, end, &filter, path, &n, kMaxPathPolys);
    if (dtStatusFailed(status) || n == 0) return false;
    if ((status & DT_PARTIAL_RESULT) && path[n - 1] != endRef) {
      // Out of reach: the nearest point that can be reached instead.
      float closest[3];
      if (dtStatusSucceed(query->closestPointOnPoly(path[n - 1], end, closest, nullptr))) {
        endRef = path[n - 1];
        dtVcopy(end, closest);
      }
    }
    if (!crowd->requestMoveTarget(a.crowdIndex_, endRef, end)) return false;
    a.destination_ = glm::vec3(end[0], end[1], end[2]);
    a.destinationRef_ = endRef;
    a.targetSnapped_ = glm::distance(a.destination_, a.requested_) > 0.01f;
    a.moving_ = true;
    a.sinceRequest_ = 0.0f;
    a.remaining_ = glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), a.destination_);
    return true;
  }

  float Remaining(const dtCrowdAgent& ag, const glm::vec3& destination) const {
    glm::vec3 prev(ag.npos[0], ag.npos[1], ag.npos[2]);
    float d = 0.0f;
    bool ended = false;
    for (int i = 0; i < ag.ncorners; ++i) {
      const glm::vec3 c(ag.cornerVerts[3 * i], ag.cornerVerts[3 * i + 1], ag.cornerVerts[3 * i + 2]);
      d += glm::distance(prev, c);
      prev = c;
      ended = (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
    }
    if (!ended) d += glm::distance(prev, destination);
    return d;
  }

  void Simulate(float dt) {
    if (!crowd || dt <= 0.0f) return;
    for (NavMeshAgent* a : agents) {
      if (a->crowdIndex_ < 0) continue;
      SceneObject* o = a->object();
      if (a->hasWritten_ && glm::distance(o->position(), a->written_) > kWarpDistance) {
        Remove(*a);
        Place(*a, o->position());
        continue;
      }
      if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ || a->radius != a->appliedRadius_ ||
          a->height != a->appliedHeight_) {
        const dtCrowdAgentParams ap = ParamsOf(*a);
        crowd->updateAgentParameters(a->crowdIndex_, &ap);
      }
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
      if (a->crowdIndex_ < 0) continue;
      dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
      if (!ag || !ag->active) continue;
      if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        log::Warn("navigation: '" + a->name() + "' lost the navigation mesh");
        Remove(*a);
        a->moving_ = false;
        continue;
      }
      a->velocity_ = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
      if (a->moving_) {
        a->remaining_ = Remaining(*ag, a->destination_);
        const float close = std::max(a->stoppingDistance, kArrival);
        const bool failed = ag->targetState == DT_CROWDAGENT_TARGET_FAILED;
        // Near a wall the steering holds an agent a little short of a destination on the mesh's
        // edge; once it has come to a stop there, it takes the last few centimetres in one go.
        a->sinceRequest_ += dt;
        const bool stalled = a->sinceRequest_ > 0.25f && a->remaining_ <= std::max(close, ag->params.radius) &&
                             dtVlen(ag->vel) < 0.1f * std::max(0.5f, ag->params.maxSpeed);
        bool snapped = false;
        if (stalled && a->remaining_ > close && query->isValidPolyRef(a->destinationRef_, &filter)) {
          const float dest[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
          ag->corridor.reset(a->destinationRef_, dest);
          dtVcopy(ag->npos, dest);
          snapped = true;
        }
        if (a->remaining_ <= close || stalled || failed) {
          crowd->resetMoveTarget(a->crowdIndex_);
          dtVset(ag->vel, 0, 0, 0);
          dtVset(ag->nvel, 0, 0, 0);
          dtVset(ag->dvel, 0, 0, 0);
          a->velocity_ = glm::vec3(0.0f);
          a->moving_ = false;
          if (snapped || (!failed && a->stoppingDistance <= 0.0f)) a->remaining_ = 0.0f;
        }
      }
      WriteObject(*a, ag->npos);
      if (a->updateRotation) Turn(*a, dt);
    }
  }

  static void Turn(NavMeshAgent& a, float dt) {
    const glm::vec2 v(a.velocity_.x, a.velocity_.z);
    if (glm::length(v) < 0.1f) return;
    SceneObject* o = a.object();
    const glm::vec3 f = o->forward();
    const float current = std::atan2(f.x, f.z);
    const float target = std::atan2(v.x, v.y);
    float delta = std::remainder(target - current, 2.0f * glm::pi<float>());
    const float maxTurn = glm::radians(std::max(0.0f, a.angularSpeed)) * dt;
    delta = std::clamp(delta, -maxTurn, maxTurn);
    o->SetRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
  }
};

// ---------------------------------------------------------------- NavigationService

NavigationService::NavigationService(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {
  PhysicsWorld::Of(world);  // the mesh is made from the physics colliders, which are synced first
}

NavigationService::~NavigationService() {
  for (NavMeshAgent* a : impl_->agents) {
    a->service_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

NavigationService& NavigationService::Of(World& world) { return world.EnsureService<NavigationService>(world); }

void NavigationService::SetSettings(const NavMeshSettings& settings) { settings_ = settings; }

bool NavigationService::Build() {
  impl_->Refresh(true);
  return ready();
}

void NavigationService::Refresh() { impl_->Refresh(false); }

bool NavigationService::ready() const { return impl_->nav && lastBuild_.polygons > 0; }

void NavigationService::OnSceneLoaded() { impl_->Refresh(false); }

void NavigationService::BeforeUpdate() {
  impl_->Refresh(false);
  Simulate(world_->deltaTime());
}

void NavigationService::Simulate(float seconds) {
  // Long frames are cut into steps the steering copes with.
  while (seconds > 0.0f) {
    const float step = std::min(seconds, 0.05f);
    impl_->Simulate(step);
    seconds -= step;
  }
}

std::optional<glm::vec3> NavigationService::SamplePosition(const glm::vec3& point, float maxDistance) {
  impl_->Refresh(false);
  float p[3];
  if (!impl_->Nearest(point, p, std::max(0.01f, maxDistance))) return std::nullopt;
  const glm::vec3 found(p[0], p[1], p[2]);
  if (glm::distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

std::vector<glm::vec3> NavigationService::FindPath(const glm::vec3& from, const glm::vec3& to) {
  impl_->Refresh(false);
  std::vector<glm::vec3> out;
  Impl& im = *impl_;
  float start[3], end[3];
  const dtPolyRef startRef = im.Nearest(from, start, 4.0f);
  const dtPolyRef endRef = im.Nearest(to, end);
  if (!startRef || !endRef) return out;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  if (dtStatusFailed(im.query->findPath(startRef, endRef, start, end, &im.filter, path, &n, kMaxPathPolys)) || n == 0)
    return out;
  if (path[n - 1] != endRef) im.query->closestPointOnPoly(path[n - 1], end, end, nullptr);
  std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
  int count = 0;
  im.query->findStraightPath(start, end, path, n, corners.data(), nullptr, nullptr, &count, kMaxPathPolys);
  for (int i = 0; i < count; ++i) out.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  return out;
}

void NavigationService::Register(NavMeshAgent& agent) {
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) != impl_->agents.end()) return;
  impl_->agents.push_back(&agent);
  agent.service_ = this;
  agent.crowdIndex_ = -1;
  agent.hasWritten_ = false;
  agent.moving_ = false;
  agent.hasRequest_ = false;
  agent.destination_ = agent.object()->position();
  // No refresh here: a scene that is loading would be built once per agent.
  impl_->Place(agent, agent.object()->position());
}

void NavigationService::Unregister(NavMeshAgent& agent) {
  impl_->Remove(agent);
  std::erase(impl_->agents, &agent);
  agent.service_ = nullptr;
  agent.moving_ = false;
  agent.hasRequest_ = false;
}

bool NavigationService::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
  impl_->Refresh(false);
  if (agent.crowdIndex_ < 0 && !impl_->Place(agent, agent.object()->position())) {
    log::Warn("navigation: '" + agent.name() + "' is not on the navigation mesh; SetDestination ignored");
    return false;
  }
  agent.requested_ = target;
  agent.hasRequest_ = true;
  if (!impl_->Request(agent)) {
    agent.moving_ = false;
    return false;
  }
  return true;
}

void NavigationService::Stop(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) {
    impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    if (dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_)) {
      dtVset(ag->vel, 0, 0, 0);
      agent.destination_ = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    }
  }
  agent.moving_ = false;
  agent.hasRequest_ = false;
  agent.remaining_ = 0.0f;
  agent.velocity_ = glm::vec3(0.0f);
}

bool NavigationService::Warp(NavMeshAgent& agent, const glm::vec3& position) {
  impl_->Remove(agent);
  agent.moving_ = false;
  agent.hasRequest_ = false;
  return impl_->Place(agent, position);
}

}  // namespace platform
