#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/fields.h"

namespace platform {

class World;
class SceneObject;
class Component;
struct ComponentType;

// Scene files hold {"objects": [object, ...]}; template files hold one object. An object:
//   { "name": "Stove", "tag": "Indicator", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "MeshRenderer", "enabled": true, <field>: <value>, ... } ],
//     "children": [ object, ... ] }
// or an instance of a template, { "template": "TrashBag", <the keys above> }, whose keys override the
// template's (a component entry overrides the fields of the template root's component of the same
// type, or adds one; the n-th entry of a type overrides the n-th such component). Objects nest at
// most 64 deep in one file; deeper ones are left out. Problems are reported as one error line each,
// naming file, object, component and field; whatever can be loaded still loads.

// Loads a scene file into the world (its objects join the running scene). False when the file is
// missing or is not JSON at all.
bool LoadSceneFile(World& world, const std::filesystem::path& file);
// Same, from parsed JSON; `label` names the source in messages. Returns the top-level objects.
std::vector<SceneObject*> LoadSceneJson(World& world, const Json& scene, const std::string& label);

// Builds a template tree (outside the scene). None when the file is missing or not JSON.
std::unique_ptr<SceneObject> LoadTemplateFile(World& world, const std::filesystem::path& file);
std::unique_ptr<SceneObject> BuildTemplateJson(World& world, const Json& object, const std::string& label);

// Copies a tree with its registered components' authored fields; references into the copied tree
// are pointed at the copies. Components of unregistered types are left out (with a warning).
std::unique_ptr<SceneObject> CloneTree(World& world, const SceneObject& original);

// The authored fields of one component, for state dumps and tools.
Json DumpComponent(const Component& component);
// An object tree with its transform and components, for state dumps.
Json DumpObject(const SceneObject& object);

}  // namespace platform
