#pragma once

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;

// Marks walkable floor: the colliders of this object (and, with includeChildren, of its
// descendants) are the ground the navigation mesh is built on. Their upward-facing surfaces become
// walkable; every other static solid collider of the scene is an obstacle.
class NavMeshSurface : public Component {
 public:
  bool includeChildren = true;  // authored

  void OnEnable() override;
  void OnDisable() override;
};

// Leaves this object and its descendants out of the navigation mesh (a door that swings, a rug
// that agents walk over, decoration that should not block).
class NavMeshModifier : public Component {
 public:
  bool ignoreFromBuild = true;  // authored

  void OnEnable() override;
  void OnDisable() override;
};

void RegisterNavMeshSurfaceComponents(ComponentRegistry& registry);

}  // namespace platform
