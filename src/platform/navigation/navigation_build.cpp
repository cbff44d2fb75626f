// Building the navigation mesh: the scene's colliders gathered as floor and obstacles, the tiles
// Recast makes of them, and the Detour mesh and query that hold the tiles.
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

using navigation_detail::kMaxTileBits;
using navigation_detail::kQueryNodes;
using navigation_detail::kWalkFlag;
using Source = NavigationService::Impl::Source;

namespace {

// Positive when o, a, b turn counterclockwise, negative when clockwise, zero when they lie on one
// line. For (0,0), (1,0), (0,1) it gives 1 * 1 - 0 * 0 = 1.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain) of points on the ground plane.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> p) {
  // Sorting by x, then y gives the chain its sweep order and puts equal points side by side, which
  // unique needs. An upright box has eight corners but only four ground points, so half of them go
  // here.
  std::sort(p.begin(), p.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // One or two distinct points have no area; they come back as they are.
  if (p.size() < 3) return p;
  // Room for both chains, including the start point that gets written a second time at the end.
  std::vector<glm::vec2> h(2 * p.size());
  std::size_t k = 0;
  // Lower chain, left to right. A turn of zero pops as well, so points along a straight edge drop
  // out: of (0,0), (1,0), (2,0) the middle one goes.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left, starting one before the last point because that one is already in
  // h. The limit t stops the popping from eating into the finished lower chain.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point written is the first one again, so it is cut off.
  h.resize(k - 1);
  return h;
}

// Fills `out` with world-space vertices, triangle indices into them, and bounds. `out` must come
// in empty: the indices count from zero, whatever vertices it already holds.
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
        // An index outside the points would make Recast read past the vertex array; only the
        // triangle that has one is dropped. One or two indices left over at the end are ignored.
        const int a = (*d.triangles)[i], b = (*d.triangles)[i + 1], e = (*d.triangles)[i + 2];
        if (a < 0 || b < 0 || e < 0 || a >= n || b >= n || e >= n) continue;
        out.tris.insert(out.tris.end(), {a, b, e});
      }
  } else {
    // Spheres and capsules count as the box around them.
    points = ShapeWorldPoints(d, m);
    // Corners are told apart by the three bits of their number, and a face is the four corners
    // that share one bit: 0, 2, 4, 6 have the lowest bit clear, 1, 3, 5, 7 have it set. This
    // relies on ShapeWorldPoints giving eight corners in that order.
    static const int faces[6][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
    glm::vec3 middle(0.0f);
    // The mean of the eight corners (0.125 is 1/8), used below to tell which way a face looks.
    for (const glm::vec3& p : points) middle += p * 0.125f;
    for (const auto& f : faces) {
      // A floor is stood on from above: its sides and underside add nothing but cost.
      if (walkable) {
        const glm::vec3 faceMiddle = (points[f[0]] + points[f[1]] + points[f[2]] + points[f[3]]) * 0.25f;
        const glm::vec3 outward = faceMiddle - middle;
        // The tolerance grows with the size of the box, so rounding does not let a vertical side
        // through. A tilted box can keep more than one face; the slope test in
        // MarkWalkableTriangles then decides which can be walked on.
        if (outward.y <= 1e-4f * (glm::length(outward) + 1e-6f)) continue;
      }
      // Two triangles sharing the diagonal f[0]-f[3]. Their winding differs from face to face,
      // which does no harm because the slope test ignores the normal's sign.
      out.tris.insert(out.tris.end(), {f[0], f[1], f[3], f[0], f[3], f[2]});
    }
  }
  for (const glm::vec3& p : points) out.verts.insert(out.verts.end(), {p.x, p.y, p.z});
  // The bounds cover all points, also those no kept triangle uses: a floor box still reaches down
  // to its underside although only its top was kept.
  if (!points.empty()) {
    out.bounds.min = out.bounds.max = points.front();
    for (const glm::vec3& p : points) {
      out.bounds.min = glm::min(out.bounds.min, p);
      out.bounds.max = glm::max(out.bounds.max, p);
    }
  }
}

// Owns Recast's intermediate results for one tile, so that BuildTileData can return at any step
// without leaking. The free functions accept null, which covers steps that were not reached. Pass
// it by reference: a copy would free everything twice.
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

// Smallest power of two not below v. Subtracting one first lets a power map to itself: 8 becomes 7
// (0111) and back to 8, while 5 becomes 4 (0100), is smeared to 7 and gives 8. Zero wraps round to
// zero.
unsigned int NextPow2(unsigned int v) {
  v--;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

// Rounded down: 8 gives 3, 9 gives 3 too; 0 and 1 both give 0.
unsigned int Log2(unsigned int v) {
  unsigned int r = 0;
  while (v >>= 1) ++r;
  return r;
}

// Whether a source reaches into the box a tile is built from (the tile and its border).
bool Overlaps(const Source& s, const rcConfig& cfg) {
  // Boxes that merely touch count as overlapping, so a flat floor lying exactly on the edge of the
  // box is kept.
  return s.bounds.max.x >= cfg.bmin[0] && s.bounds.min.x <= cfg.bmax[0] && s.bounds.max.z >= cfg.bmin[2] &&
         s.bounds.min.z <= cfg.bmax[2] && s.bounds.max.y >= cfg.bmin[1] && s.bounds.min.y <= cfg.bmax[1];
}

// The floor's triangles that are flat enough to walk on; everything else stays RC_NULL_AREA.
void MarkWalkableTriangles(const Source& s, float walkableCos, std::vector<unsigned char>& areas) {
  // `areas` must already hold one entry per triangle, set to RC_NULL_AREA; this only raises
  // entries and does not clear them.
  const int nt = static_cast<int>(s.tris.size() / 3);
  for (int i = 0; i < nt; ++i) {
    const float* a = &s.verts[3 * s.tris[3 * i]];
    const float* b = &s.verts[3 * s.tris[3 * i + 1]];
    const float* c = &s.verts[3 * s.tris[3 * i + 2]];
    const glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                   glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
    // The normal's upward share is the cosine of the slope: 1 for level ground, about 0.707 at 45
    // degrees. A triangle without area has length 0 and is left unwalkable, which also avoids
    // dividing by zero.
    const float len = glm::length(n);
    // Either winding: authored meshes do not agree on one.
    if (len > 0.0f && std::abs(n.y) / len >= walkableCos) areas[static_cast<std::size_t>(i)] = RC_WALKABLE_AREA;
  }
}

// Every source the tile's box touches, rasterised into the tile's heightfield.
bool RasterizeSources(rcContext& ctx, const rcConfig& cfg, const std::vector<Source>& sources, rcHeightfield& hf) {
  // The cosine falls as the slope grows, so "at least this cosine" means "at most this slope".
  const float walkableCos = std::cos(glm::radians(cfg.walkableSlopeAngle));
  std::vector<unsigned char> areas;
  for (const Source& s : sources) {
    if (!Overlaps(s, cfg)) continue;
    const int nt = static_cast<int>(s.tris.size() / 3);
    // The buffer is shared by all sources, so it is reset for each one. Obstacles keep
    // RC_NULL_AREA but are still rasterised: their spans take away the headroom and cover the
    // floor beneath them.
    areas.assign(static_cast<std::size_t>(nt), RC_NULL_AREA);
    if (s.walkable) MarkWalkableTriangles(s, walkableCos, areas);
    // The last argument lets spans whose tops are within climbing height merge as walkable, so a
    // low lip does not cut a hole in the floor.
    if (!rcRasterizeTriangles(&ctx, s.verts.data(), static_cast<int>(s.verts.size() / 3), s.tris.data(), areas.data(), nt, hf,
                              cfg.walkableClimb))
      return false;
  }
  return true;
}

// From the rasterised heightfield to the tile's polygons and their detail mesh.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, const std::vector<Source>& sources, RecastTile& t) {
  // The order matters: the first filter makes low obstacles walkable, the next two take away
  // ledges and places without headroom, and they must judge the first one's result. All three work
  // on the heightfield, so they come before the compact one is made from it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.hf);

  t.chf = rcAllocCompactHeightfield();
  if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf)) return false;
  // Obstacles block their whole footprint (a box's inside is no floor), before the erosion
  // keeps agents their radius away from it.
  for (const Source& s : sources)
    if (!s.footprint.empty() && Overlaps(s, cfg))
      rcMarkConvexPolyArea(&ctx, s.footprint.data(), static_cast<int>(s.footprint.size() / 3), s.hmin, s.hmax,
                           RC_NULL_AREA, *t.chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return false;
  // Layer partitioning: quick, and made for small tiles.
  if (!rcBuildLayerRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea)) return false;
  t.cset = rcAllocContourSet();
  if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return false;
  // Nothing walkable was left. False is no error here: the caller gets no data and the tile stays
  // empty.
  if (t.cset->nconts == 0) return false;
  t.pmesh = rcAllocPolyMesh();
  if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return false;
  t.dmesh = rcAllocPolyMeshDetail();
  if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
    return false;
  if (t.pmesh->npolys == 0) return false;
  // Polygons without flags are skipped by every query: give all of them the walk flag.
  for (int i = 0; i < t.pmesh->npolys; ++i) t.pmesh->flags[i] = kWalkFlag;
  return true;
}

// The tile's polygons as Detour tile data (owned by the caller), or null.
unsigned char* CreateTileData(const rcConfig& cfg, const NavMeshSettings& used, const RecastTile& t, int tx, int tz,
                              int& size) {
  // The params only point into `t`; dtCreateNavMeshData copies what it needs into a block of its
  // own, so `t` may be freed afterwards. Zeroing first leaves the optional parts, such as off-mesh
  // connections, out.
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
  // These three are in world units, taken from the settings; the fields of the same name in cfg
  // are counted in cells.
  params.walkableHeight = used.agentHeight;
  params.walkableRadius = used.agentRadius;
  params.walkableClimb = used.maxClimb;
  // Must be the coordinates BuildTile looks the tile up by. Detour's tile y is the ground's z.
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The polygon mesh's own box, from which Recast has taken the border again. cfg's box would make
  // neighbouring tiles overlap.
  rcVcopy(params.bmin, t.pmesh->bmin);
  rcVcopy(params.bmax, t.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
  return data;
}

}  // namespace

// ---------------------------------------------------------------- what changed

void NavigationService::Impl::Refresh(bool force) {
  // Brings the mesh in line with the colliders in stages of rising cost: revision numbers, then a
  // gather and comparison, then only the touched tiles, and the whole mesh last. Without a physics
  // world nothing changes, not even refreshSkipped.
  PhysicsWorld* physics = owner.world_->GetService<PhysicsWorld>();
  if (!physics) return;
  refreshSkipped = false;
  if (!SourcesMayHaveChanged(*physics, force)) return;
  std::vector<Source> fresh = Gather();
  std::vector<Bounds> changed;
  const bool floorChanged = Compare(fresh, changed);
  // Something was touched but no shape or place differs. The fresh list is still kept, since it
  // carries the new revisions; with the old ones each later refresh would gather again.
  if (!force && changed.empty()) {
    sources = std::move(fresh);
    return;
  }
  // A floor change can move the mesh's bounds and with them the tile grid, so patching tiles is
  // not enough. Without a mesh there is nothing to patch.
  if (force || floorChanged || !nav) {
    BuildAll(std::move(fresh));
  } else {
    // BuildTile reads `sources`, so the new list has to be in place first. `changed` holds copies
    // of the bounds and outlives the old list.
    sources = std::move(fresh);
    RebuildTiles(changed);
  }
}

bool NavigationService::Impl::SourcesMayHaveChanged(const PhysicsWorld& physics, bool force) const {
  // True only means a gather is worth its cost; Compare decides whether anything really differs.
  if (force || physics.membershipRevision() != seenMembership || owner.sourceRevision_ != seenSources) return true;
  for (const Source& s : sources)
    if (!s.collider || s.collider->physicsRevision() != s.revision) return true;
  return false;
}

bool NavigationService::Impl::Compare(const std::vector<Source>& fresh, std::vector<Bounds>& changed) const {
  // Pairs old and new sources by collider address. The result says whether floor is involved;
  // `changed` collects the boxes where tiles have to be looked at again.
  std::unordered_map<const Collider*, const Source*> old;
  bool floorChanged = false;
  for (const Source& s : sources) {
    if (s.collider)
      old[s.raw] = &s;
    else {
      // The collider is gone and a new one may have been given its address, so this source must
      // not be matched by it. Its old place counts as changed straight away.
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
      // Both places are needed: a crate that moved frees the tiles it left and blocks the ones it
      // reached.
      changed.push_back(o.bounds);
      changed.push_back(n.bounds);
      floorChanged |= o.walkable || n.walkable;
    }
    // Taking out the matched ones leaves those that have no counterpart in the fresh list.
    old.erase(it);
  }
  for (const auto& [raw, o] : old) {
    changed.push_back(o->bounds);
    floorChanged |= o->walkable;
  }
  return floorChanged;
}

// ---------------------------------------------------------------- sources

std::vector<Source> NavigationService::Impl::Gather() {
  // Reads `sources` as a cache but does not alter it, because Compare still needs the old list
  // afterwards.
  std::vector<Source> out;
  PhysicsWorld* physics = owner.world_->GetService<PhysicsWorld>();
  if (!physics) return out;
  // Noted here so that the next SourcesMayHaveChanged measures against the state this gather saw.
  seenMembership = physics->membershipRevision();
  seenSources = owner.sourceRevision_;
  const NavMeshSettings& s = owner.settings_;
  // What the last gather made of each collider, kept while the collider and the settings are the
  // same: triangulating every collider again whenever one joins or leaves was most of a gather.
  const bool sameSettings = gathered && std::memcmp(&gatheredWith, &s, sizeof s) == 0;
  std::unordered_map<const Collider*, const Source*> previous;
  if (sameSettings) {
    for (const Source& old : sources)
      if (old.collider) previous.emplace(old.raw, &old);
  } else {
    // Whether a collider is stepped over depends on maxClimb, so other settings make these answers
    // worthless.
    steppedOver.clear();
  }
  gatheredWith = s;
  gathered = true;
  // Built anew in each gather, so colliders that have left drop out of the cache.
  std::unordered_map<const Collider*, SteppedOver> stillSteppedOver;
  for (Collider* c : physics->colliders()) {
    if (c->isTrigger || c->isCharacter()) continue;
    // Bodies that fly about are no obstacles; kinematic ones (furniture put in place) are.
    if (const RigidBody* body = c->attachedRigidbody(); body && !body->isKinematic) continue;
    bool skip = false;
    bool walkable = false;
    // Climbs from the collider's object to the root. A modifier or an agent on any ancestor
    // excludes the collider, even if a surface marks it as floor; a surface further up counts only
    // with includeChildren.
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
    const std::uint64_t revision = c->physicsRevision();
    // The address alone proves nothing, as it may have been reused; the reference has to lead to
    // the same collider too. `walkable` must match because floors keep fewer faces and get no
    // footprint. The source is copied, since the old list is still in use.
    if (auto it = previous.find(c); it != previous.end() && it->second->collider.get() == c &&
                                     it->second->revision == revision && it->second->walkable == walkable) {
      out.push_back(*it->second);
      continue;
    }
    if (auto it = steppedOver.find(c); it != steppedOver.end() && it->second.collider.get() == c &&
                                        it->second.revision == revision && it->second.walkable == walkable) {
      stillSteppedOver.emplace(c, it->second);
      continue;
    }
    Source src;
    src.collider = c;
    src.raw = c;
    src.walkable = walkable;
    src.revision = c->physicsRevision();
    Triangulate(*c, walkable, src);
    // Without triangles there is nothing to rasterise, as with a mesh shape that has no index
    // list.
    if (src.tris.empty()) continue;
    if (!walkable) {
      // Judged by the obstacle's own extent in y: with a maxClimb of 0.4, a rug 0.02 thick is left
      // out and a crate of 0.5 stays. It is remembered, so the next gather need not triangulate it
      // again.
      if (src.bounds.size().y < s.maxClimb) {  // stepped over
        stillSteppedOver.emplace(c, SteppedOver{ObjectRef<Collider>(c), revision, walkable});
        continue;
      }
      // Only solid shapes get a footprint. A mesh blocks by its triangles alone, because a hull
      // around an arch, say, would close its opening.
      if (c->shape().kind != ShapeKind::Mesh) {
        std::vector<glm::vec2> ground;
        for (std::size_t i = 0; i + 2 < src.verts.size(); i += 3) ground.emplace_back(src.verts[i], src.verts[i + 2]);
        // The y is a filler: Recast takes the height range from hmin and hmax.
        for (const glm::vec2& g : Hull(std::move(ground))) src.footprint.insert(src.footprint.end(), {g.x, 0.0f, g.y});
        // Lowered by one climb so that the floor just below the obstacle is blocked too. With a
        // maxClimb of 0.4, a box starting at 0.1 blocks from -0.3 and takes the floor at 0 with
        // it; one hanging at 2 blocks from 1.6 and leaves that floor open.
        src.hmin = src.bounds.min.y - s.maxClimb;
        src.hmax = src.bounds.max.y;
      }
    }
    out.push_back(std::move(src));
  }
  steppedOver = std::move(stillSteppedOver);
  return out;
}

// ---------------------------------------------------------------- the whole mesh

bool NavigationService::Impl::BuildAll(std::vector<Source> fresh) {
  // True when the finished mesh has at least one polygon. buildCount_ goes up even if the build
  // stops early.
  sources = std::move(fresh);
  // The settings are frozen here: RebuildTiles works from this copy, so tiles patched later fit
  // the grid and cell size of the rest even if the owner's settings have changed since.
  used = owner.settings_;
  Free();
  owner.lastBuild_ = NavMeshBuildStats{};
  owner.lastBuild_.fullBuild = true;
  ++owner.buildCount_;

  Bounds walk;
  // Each step feeds the next: the floor's box gives the tile counts, and those size the mesh.
  if (!WalkableBounds(walk) || !LayOutTiles(walk) || !CreateNavMesh()) {
    // The agents' crowd indices date from before this build, so they are reset even though there
    // is no new mesh.
    PlaceAgents();
    return false;
  }
  // All tiles come before ResetCrowd, which puts the agents on the mesh and needs polygons to put
  // them on.
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) BuildTile(tx, tz);
  owner.lastBuild_.tileCount = tilesX * tilesZ;
  CountPolygons();
  ResetCrowd();
  return owner.lastBuild_.polygons > 0;
}

bool NavigationService::Impl::WalkableBounds(Bounds& walk) const {
  bool any = false;
  for (const Source& s : sources) {
    if (!s.walkable) continue;
    // The first floor starts the box, so whatever an empty Bounds holds does not leak into it.
    // Without any floor `walk` is left as it was.
    if (!any) {
      walk = s.bounds;
      any = true;
    } else {
      walk.min = glm::min(walk.min, s.bounds.min);
      walk.max = glm::max(walk.max, s.bounds.max);
    }
  }
  return any;
}

bool NavigationService::Impl::LayOutTiles(const Bounds& walk) {
  // A tile's side in world units: 64 cells of 0.25 make 16. The minimum of 8 cells has to match
  // the one in TileConfig.
  tileWorld = static_cast<float>(std::max(8, used.tileSize)) * used.cellSize;
  // One cell of margin on the low side; the counts below add one on the high side.
  origin = glm::vec3(walk.min.x - used.cellSize, walk.min.y, walk.min.z - used.cellSize);
  // Counted in double first: a floor authored kilometres wide (or grown to infinity by its
  // scale) must not overflow the count or stall the load building millions of tiles.
  const double acrossX = std::ceil((static_cast<double>(walk.max.x) + used.cellSize - origin.x) / tileWorld);
  const double acrossZ = std::ceil((static_cast<double>(walk.max.z) + used.cellSize - origin.z) / tileWorld);
  // Written as "not within the limit" so that NaN, which fails every comparison, is refused as
  // well.
  if (!(std::isfinite(acrossX * acrossZ) && acrossX * acrossZ <= static_cast<double>(1u << kMaxTileBits)) ||
      !std::isfinite(walk.min.y) || !std::isfinite(walk.max.y)) {
    const std::string extent = std::to_string(walk.max.x - walk.min.x) + " x " + std::to_string(walk.max.z - walk.min.z);
    // The same extent is reported once, not again at each attempt to build; a layout that fits
    // clears the memory.
    if (extent != refusedExtent)
      log::Error("navigation: the walkable floor spans " + extent + " m, more than a navigation mesh of " +
                 std::to_string(1u << kMaxTileBits) + " tiles of " + std::to_string(tileWorld) +
                 " m covers; there is no navigation");
    refusedExtent = extent;
    // With zero tiles, loops over the grid do nothing.
    tilesX = tilesZ = 0;
    return false;
  }
  refusedExtent.clear();
  // A floor 20 wide with cells of 0.25 and tiles of 16 gives 20.5 / 16 = 1.28, so two tiles.
  tilesX = std::max(1, static_cast<int>(acrossX));
  tilesZ = std::max(1, static_cast<int>(acrossZ));
  // Geometry outside this range is cut off. The top leaves an agent's height above the highest
  // floor, so that what hangs low over it is still seen.
  ymin = walk.min.y - 1.0f;
  ymax = walk.max.y + used.agentHeight + 1.0f;
  return true;
}

bool NavigationService::Impl::CreateNavMesh() {
  // A 32-bit polygon reference holds tile, polygon and salt, and Detour's init refuses fewer than
  // 10 bits of salt; tile and polygon share the other 22. 30 tiles round up to 32, which takes 5
  // bits and leaves 17, or 131072 polygons per tile.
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
  // The query is set up on the mesh, so the mesh's init must have succeeded first; the short
  // circuit sees to that.
  if (!nav || !query || dtStatusFailed(nav->init(&params)) || dtStatusFailed(query->init(nav, kQueryNodes))) {
    log::Error("navigation: the navigation mesh could not be set up");
    Free();
    return false;
  }
  return true;
}

void NavigationService::Impl::CountPolygons() {
  int polys = 0;
  // The const pointer is needed: Detour's non-const getTile is private.
  const dtNavMesh* cnav = nav;
  for (int i = 0; cnav && i < cnav->getMaxTiles(); ++i) {
    const dtMeshTile* t = cnav->getTile(i);
    // Slots without a tile have no header.
    if (t && t->header) polys += t->header->polyCount;
  }
  owner.lastBuild_.polygons = polys;
}

// ---------------------------------------------------------------- one tile

void NavigationService::Impl::BuildTile(int tx, int tz) {
  // The old tile goes first, because addTile refuses a place that is taken. If there is none,
  // removeTile merely reports a failure, which is ignored.
  nav->removeTile(nav->getTileRefAt(tx, tz, 0), nullptr, nullptr);
  int size = 0;
  unsigned char* data = BuildTileData(tx, tz, size);
  // Counts attempts, so tiles that turn out empty are included.
  ++owner.lastBuild_.tilesBuilt;
  if (!data) return;
  // With DT_TILE_FREE_DATA the mesh owns the data, but only once addTile has succeeded; until then
  // it has to be freed here.
  if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    log::Warn("navigation: tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be added");
  }
}

unsigned char* NavigationService::Impl::BuildTileData(int tx, int tz, int& size) {
  const rcConfig cfg = TileConfig(tx, tz);
  // Obstacles alone cannot produce a polygon, so a tile without floor is spared the costly steps.
  bool anyFloor = false;
  for (const Source& s : sources)
    if (s.walkable && Overlaps(s, cfg)) anyFloor = true;
  if (!anyFloor) return nullptr;

  RecastTile t;
  t.hf = rcAllocHeightfield();
  if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  if (!RasterizeSources(ctx, cfg, sources, *t.hf)) return nullptr;
  if (!BuildPolygons(ctx, cfg, sources, t)) return nullptr;
  return CreateTileData(cfg, used, t, tx, tz, size);
}

rcConfig NavigationService::Impl::TileConfig(int tx, int tz) const {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = used.cellSize;
  cfg.ch = used.cellHeight;
  cfg.walkableSlopeAngle = used.maxSlope;
  // Rounded to the cautious side: headroom and radius up, climb down. With cells of 0.25 and a
  // cell height of 0.2, a height of 1.75 becomes 9 cells, a climb of 0.5 becomes 2 and a radius of
  // 0.3 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(used.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(used.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(used.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // In cells: 64 cells of 0.25 by 0.25 cover 4 square units. Smaller islands of floor are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's own limit; dtCreateNavMeshData fails with more.
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = std::max(8, used.tileSize);
  // The tile is built with a strip of its neighbours around it. Without it, erosion would treat
  // the tile's edge as a wall and adjoining tiles would not meet.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // The box has to span exactly width by height cells. With tiles of 16, cells of 0.25 and a
  // border of 5, tile 1 runs from 14.75 to 33.25 past the origin: 18.5, or the 74 cells of 64 + 2
  // * 5.
  cfg.bmin[0] = origin.x + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[1] = ymin;
  cfg.bmin[2] = origin.z + static_cast<float>(tz) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = origin.x + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[1] = ymax;
  cfg.bmax[2] = origin.z + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
  return cfg;
}

// ---------------------------------------------------------------- the tiles an obstacle touches

void NavigationService::Impl::RebuildTiles(const std::vector<Bounds>& changed) {
  // Patches the existing mesh in place: grid, origin and crowd stay, so agents keep their slots.
  owner.lastBuild_ = NavMeshBuildStats{};
  owner.lastBuild_.tileCount = tilesX * tilesZ;
  ++owner.buildCount_;
  // A tile sees geometry up to its border; an obstacle near the edge of the next tile matters here.
  const float reach = (std::ceil(used.agentRadius / used.cellSize) + 4.0f) * used.cellSize;
  // One mark per tile, row by row, so that a tile touched by several changes is built once.
  std::vector<char> dirty(static_cast<std::size_t>(tilesX * tilesZ), 0);
  // The tile a coordinate falls in, -1 or `count` beyond the mesh: an obstacle may reach far past
  // it, to infinity, and is clamped before it is made an int.
  const auto tileOf = [&](float coordinate, float from, int count) {
    // With tiles of 16 from 0 and a count of 4, 20 gives 1, -3 gives -1 and 100 gives 4. The
    // negated comparison sends NaN to -1.
    const float t = std::floor((coordinate - from) / tileWorld);
    if (!(t > -1.0f)) return -1;
    if (!(t < static_cast<float>(count))) return count;
    return static_cast<int>(t);
  };
  for (const Bounds& b : changed) {
    // A box wholly beyond the mesh gives an empty range: past the far side x0 is tilesX while x1
    // stops at tilesX - 1.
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

}  // namespace platform
