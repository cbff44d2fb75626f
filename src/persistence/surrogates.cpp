/*
 * Turns glm vectors and rotations into class records of 32-bit float members, and back. Writing
 * and reading use the same member names, so the two sides of a surrogate must change together.
 */
#include "persistence/surrogates.h"

#include "persistence/binary_formatter.h"

namespace game {
namespace {

nrbf::Member FloatMember(const char* name, float value) {
  return {name, nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single), nrbf::PrimitiveValue{value}};
}

// Gives none when the member is absent, is not a primitive, or is a primitive of another type:
// std::get_if matches the exact type, so a number stored as an integer is refused, not converted.
std::optional<float> FloatOf(const nrbf::ObjectView& info, const char* name) {
  const auto member = info.FindMember(name);
  if (!member) return std::nullopt;
  const auto* primitive = std::get_if<nrbf::PrimitiveValue>(&member->value);
  if (!primitive) return std::nullopt;
  const auto* value = std::get_if<float>(primitive);
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

nrbf::Object Vector3Surrogate::GetObjectData(const glm::vec3& value) const {
  return nrbf::Object::MakeClass(kTypeName, std::string(BinaryFormatter::kGameLibrary),
                                 {FloatMember("x", value.x), FloatMember("y", value.y), FloatMember("z", value.z)},
                                 true);
}

std::optional<glm::vec3> Vector3Surrogate::SetObjectData(const nrbf::ObjectView& info) const {
  if (info.kind() != nrbf::ObjectKind::Class) return std::nullopt;
  auto x = FloatOf(info, "x"), y = FloatOf(info, "y"), z = FloatOf(info, "z");
  // Tests presence, not value: a component of 0.0 passes, while one missing component rejects the
  // whole vector.
  if (!x || !y || !z) return std::nullopt;
  return glm::vec3(*x, *y, *z);
}

nrbf::Object QuaternionSurrogate::GetObjectData(const glm::quat& value) const {
  return nrbf::Object::MakeClass(kTypeName, std::string(BinaryFormatter::kGameLibrary),
                                 {FloatMember("x", value.x), FloatMember("y", value.y), FloatMember("z", value.z),
                                  FloatMember("w", value.w)},
                                 true);
}

std::optional<glm::quat> QuaternionSurrogate::SetObjectData(const nrbf::ObjectView& info) const {
  if (info.kind() != nrbf::ObjectKind::Class) return std::nullopt;
  auto x = FloatOf(info, "x"), y = FloatOf(info, "y"), z = FloatOf(info, "z"), w = FloatOf(info, "w");
  if (!x || !y || !z || !w) return std::nullopt;
  // The glm constructor takes w first, though the record lists it last. The identity, stored as
  // x=0, y=0, z=0, w=1, becomes quat(1, 0, 0, 0).
  return glm::quat(*w, *x, *y, *z);
}

}  // namespace game
