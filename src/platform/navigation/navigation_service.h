#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/world.h"

namespace platform {

class ComponentRegistry;
class NavMeshAgent;

struct NavMeshSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float maxClimb = 0.3f;      // steps and kerbs lower than this are walked over
  float maxSlope = 45.0f;     // degrees
  float cellSize = 0.1f;      // horizontal resolution, metres
  float cellHeight = 0.05f;   // vertical resolution, metres
  int tileSize = 32;          // cells along a tile's side; a changed obstacle rebuilds the tiles it touches
};

struct NavMeshBuildStats {
  int tilesBuilt = 0;
  int tileCount = 0;
  int polygons = 0;
  bool fullBuild = false;
};

// The navigation mesh of a world (Recast/Detour) and the crowd of its agents (DetourCrowd).
//
// The mesh is built from the scene's colliders: those under a NavMeshSurface are the floor, every
// other solid collider that stays put (no RigidBody or a kinematic one, not a trigger, not a
// character or an agent, not under a NavMeshModifier that ignores it, and taller than maxClimb) is
// an obstacle. It is built when a
// scene loads, on Build(), or when first needed; afterwards every frame checks whether obstacles
// came, went or moved (furniture placed later, say) and rebuilds only the tiles they touch. A
// change of the floor itself rebuilds the whole mesh.
//
// Each frame, after the physics sync: the mesh is brought up to date, the crowd moves, and every
// agent's object is placed where its agent is.
class NavigationService : public WorldService {
 public:
  explicit NavigationService(World& world);
  ~NavigationService() override;
  NavigationService(const NavigationService&) = delete;
  NavigationService& operator=(const NavigationService&) = delete;

  static NavigationService& Of(World& world);

  // Applies to the next full build.
  void SetSettings(const NavMeshSettings& settings);
  const NavMeshSettings& settings() const { return settings_; }

  // Rebuilds the whole mesh now from the scene as it is. False when there is no walkable floor.
  bool Build();
  // Rebuilds what changed since the last build, if anything did (at most the whole mesh).
  void Refresh();
  // Whether there is a mesh with at least one polygon. These three tell of the mesh as the
  // obstacles stand now: frames without agents leave its update to the next one who asks.
  bool ready() const;
  const NavMeshBuildStats& lastBuild() const;
  std::uint64_t buildCount() const;

  // The closest point of the mesh within maxDistance of `point`.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance = 2.0f);
  // Corner points of the way from one point to another (both snapped to the mesh); the way
  // ends at the reachable point nearest to `to` when `to` cannot be reached. Empty when `from`
  // is not near the mesh.
  std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to);

  // Moves the crowd by `seconds` (BeforeUpdate does it with the frame time).
  void Simulate(float seconds);

  void BeforeUpdate() override;
  void OnSceneLoaded() override;

  // Surfaces and modifiers coming and going.
  void MarkSourcesChanged() { ++sourceRevision_; }

  struct Impl;

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
  void Stop(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const glm::vec3& position);

  World* world_;
  NavMeshSettings settings_;
  NavMeshBuildStats lastBuild_;
  std::uint64_t buildCount_ = 0;
  std::uint64_t sourceRevision_ = 1;
  std::unique_ptr<Impl> impl_;
};

void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace platform
