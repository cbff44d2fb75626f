#pragma once

// The private state of NavigationService, shared by the files of this folder that build the mesh
// (navigation_build.cpp), move the crowd (navigation_crowd.cpp) and answer queries
// (navigation_queries.cpp). Nothing outside src/platform/navigation/ includes it.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/navigation_service.h"
#include "platform/physics/collider.h"
#include "platform/scene/object.h"

namespace platform {

class PhysicsWorld;

namespace navigation_detail {

inline constexpr unsigned short kWalkFlag = 1;
inline constexpr int kMaxAgents = 256;
inline constexpr int kMaxPathPolys = 512;
inline constexpr int kQueryNodes = 4096;
// A polygon reference gives the tile at most 14 of its 22 bits: a floor that needs more than 2^14
// tiles cannot be covered.
inline constexpr unsigned int kMaxTileBits = 14;
// Agents stop once this close to their destination (or their stopping distance, if larger).
inline constexpr float kArrival = 0.05f;
// An agent's object moved by more than this from code counts as a warp.
inline constexpr float kWarpDistance = 0.001f;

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

}  // namespace navigation_detail

struct NavigationService::Impl {
  using Source = navigation_detail::Source;

  explicit Impl(NavigationService& o) : owner(o) {}
  ~Impl();

  NavigationService& owner;
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  NavMeshSettings used;
  std::vector<Source> sources;
  std::vector<NavMeshAgent*> agents;
  // A frame with no agent leaves the mesh as it is; the next query or agent brings it up to date.
  bool refreshSkipped = false;
  std::uint64_t seenMembership = 0;
  std::uint64_t seenSources = 0;
  // Colliders the last gather left out as low enough to step over, with the revision it saw:
  // while they stay as they were they are left out again without being triangulated.
  struct SteppedOver {
    ObjectRef<Collider> collider;
    std::uint64_t revision = 0;
    bool walkable = false;
  };
  std::unordered_map<const Collider*, SteppedOver> steppedOver;
  // The settings the sources were gathered with; others gather everything afresh.
  NavMeshSettings gatheredWith;
  bool gathered = false;
  glm::vec3 origin{0.0f};
  float tileWorld = 3.2f;
  int tilesX = 0, tilesZ = 0;
  float ymin = 0.0f, ymax = 0.0f;
  // The extent of the last floor too large to cover, reported once while it stays so.
  std::string refusedExtent;
  rcContext ctx{false};

  // Frees the crowd, the query and the mesh.
  void Free();

  // ---------------------------------------------------------------- building (navigation_build.cpp)

  // Compares the scene with what the mesh was built from and rebuilds what changed.
  void Refresh(bool force);
  bool SourcesMayHaveChanged(const PhysicsWorld& physics, bool force) const;
  // The places the scene changed between `sources` and `fresh`; true when the floor changed.
  bool Compare(const std::vector<Source>& fresh, std::vector<Bounds>& changed) const;
  std::vector<Source> Gather();

  bool BuildAll(std::vector<Source> fresh);
  bool WalkableBounds(Bounds& walk) const;
  // Lays the tiles over the floor; false (and one error) when the floor is too large to cover.
  bool LayOutTiles(const Bounds& walk);
  bool CreateNavMesh();
  void RebuildTiles(const std::vector<Bounds>& changed);
  void CountPolygons();
  void BuildTile(int tx, int tz);
  unsigned char* BuildTileData(int tx, int tz, int& size);
  rcConfig TileConfig(int tx, int tz) const;

  // ---------------------------------------------------------------- the crowd (navigation_crowd.cpp)

  void ResetCrowd();
  void PlaceAgents();
  dtCrowdAgentParams ParamsOf(NavMeshAgent& a) const;
  void WriteObject(NavMeshAgent& a, const float* pos);
  bool Place(NavMeshAgent& a, const glm::vec3& at);
  void Remove(NavMeshAgent& a);
  bool Request(NavMeshAgent& a);
  float Remaining(const dtCrowdAgent& ag, const glm::vec3& destination) const;
  void Simulate(float dt);
  void TakeObjectChanges();
  void Arrive(NavMeshAgent& a, dtCrowdAgent& ag, float dt);
  static void Turn(NavMeshAgent& a, float dt);

  // ---------------------------------------------------------------- queries (navigation_queries.cpp)

  // The mesh point nearest to `p`, searching wider and wider.
  dtPolyRef Nearest(const glm::vec3& p, float* out, float maxDistance = 64.0f) const;
};

}  // namespace platform
