#pragma once

// Engine value types have no layout of their own in a save stream: a surrogate writes a 3-vector
// as "x", "y", "z" and a rotation as "x", "y", "z", "w" (32-bit floats) and reads them back by name.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "persistence/nrbf/graph.h"
#include "persistence/nrbf/read_graph.h"

namespace game {

class Vector3Surrogate {
 public:
  static constexpr const char* kTypeName = "Vector3";
  // An in-place (value type) class record of the game's library.
  nrbf::Object GetObjectData(const glm::vec3& value) const;
  std::optional<glm::vec3> SetObjectData(const nrbf::ObjectView& info) const;
};

class QuaternionSurrogate {
 public:
  static constexpr const char* kTypeName = "Quaternion";
  nrbf::Object GetObjectData(const glm::quat& value) const;
  std::optional<glm::quat> SetObjectData(const nrbf::ObjectView& info) const;
};

// Which surrogates a serialiser uses. A value type without one cannot be saved.
class SurrogateSelector {
 public:
  void AddSurrogate(Vector3Surrogate surrogate) { vector3_ = surrogate; }
  void AddSurrogate(QuaternionSurrogate surrogate) { quaternion_ = surrogate; }
  const Vector3Surrogate* GetVector3Surrogate() const { return vector3_ ? &*vector3_ : nullptr; }
  const QuaternionSurrogate* GetQuaternionSurrogate() const { return quaternion_ ? &*quaternion_ : nullptr; }

 private:
  std::optional<Vector3Surrogate> vector3_;
  std::optional<QuaternionSurrogate> quaternion_;
};

}  // namespace game
