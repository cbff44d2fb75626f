/*
 * Turns JSON values into typed fields, and some of them back. A reader that refuses a value adds
 * an error with its place to the LoadContext and returns false, so one load can gather several
 * faults. Templates are looked up at once, but object references are queued, because the object
 * they name may not be built yet.
 */
#include "platform/scene/fields.h"

#include <cmath>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

std::string LoadContext::Where() const {
  std::string w = file.empty() ? std::string("<scene>") : file;
  if (!object.empty()) w += ": object '" + object + "'";
  if (!component.empty()) w += ": component '" + component + "'";
  if (!fieldPath.empty()) {
    std::string f;
    for (const auto& part : fieldPath) {
      // List steps attach without a dot: "items", "[2]", "price" become "items[2].price".
      if (!f.empty() && part.front() != '[') f += '.';
      f += part;
    }
    w += ": field '" + f + "'";
  }
  return w;
}

void LoadContext::Fail(const std::string& message) { errors.push_back(Where() + ": " + message); }

// Both limits are inclusive, and `out` is written only on success.
bool ReadNumber(const Json& j, double& out, LoadContext& ctx, double lo, double hi, bool integral) {
  if (!j.is_number()) {
    ctx.Fail("expected a number");
    return false;
  }
  const double d = j.get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) {
    ctx.Fail("number out of range");
    return false;
  }
  // Judged by value, not by spelling: 3.0 passes as a whole number, 3.5 does not.
  if (integral && std::floor(d) != d) {
    ctx.Fail("expected a whole number");
    return false;
  }
  out = d;
  return true;
}

bool FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext& ctx) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // 0 and 1 also pass as false and true; 2 and 1.0 are refused.
  if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    out = j.get<long long>() == 1;
    return true;
  }
  ctx.Fail("expected true or false");
  return false;
}

bool FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.Fail("expected a text");
    return false;
  }
  out = j.get<std::string>();
  return true;
}

namespace {
// A number that is still a number as a float: 1e39 would become infinity, and infinities turn
// into NaN in the transforms, the physics and the navigation mesh.
bool AsFiniteFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const float f = j.get<float>();
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

// `out` must point to N floats in a row. An object may leave out keys, and those floats keep the
// values they had; a list may stop at minCount with the same effect. A failure part way leaves the
// earlier floats already written.
template <int N>
bool ReadFloats(const Json& j, float* out, LoadContext& ctx, int minCount = N) {
  if (j.is_object()) {
    static const char* keys[] = {"x", "y", "z", "w"};
    for (int i = 0; i < N; ++i) {
      if (!j.contains(keys[i])) continue;
      if (!AsFiniteFloat(j[keys[i]], out[i])) {
        ctx.Fail("expected numbers");
        return false;
      }
    }
    return true;
  }
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
    ctx.Fail("expected a list of " + std::to_string(N) + " numbers");
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!AsFiniteFloat(j[i], out[i])) {
      ctx.Fail("expected a list of " + std::to_string(N) + " numbers");
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, LoadContext& ctx) {
  return ReadFloats<2>(j, &out.x, ctx);
}
bool FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, LoadContext& ctx) {
  return ReadFloats<3>(j, &out.x, ctx);
}
bool FieldCodec<glm::vec4>::Read(const Json& j, glm::vec4& out, LoadContext& ctx) {
  return ReadFloats<4>(j, &out.x, ctx);
}

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, LoadContext& ctx) {
  // Starts from zero, not from the field's default, so {"y": 90} means [0, 90, 0].
  glm::vec3 degrees(0.0f);
  if (!ReadFloats<3>(j, &degrees.x, ctx)) return false;
  out = QuatFromEulerDegrees(degrees);
  return true;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& v) {
  const glm::vec3 d = EulerDegreesFromQuat(v);
  return Json::array({d.x, d.y, d.z});
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      // Takes two digits per turn. "#ff8800" reads "ff", "88", "00" at i = 0, 2, 4, giving 1,
      // 0.533 and 0; at i = 4, i + 3 reaches the length 7 and the colour is returned with alpha
      // still 1. Nine characters take one more turn for alpha.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const std::string byte = s.substr(i + 1, 2);
        // Checked before std::stoi, which would throw on "zz" and accept a sign or a leading
        // space.
        if (byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) break;
        c[i / 2] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
        if (i + 3 >= s.size()) {
          out = {c[0], c[1], c[2], c[3]};
          return true;
        }
      }
    }
    ctx.Fail("expected a colour like \"#ff8800\"");
    return false;
  }
  float c[4] = {1, 1, 1, 1};
  // Three numbers are enough; alpha then stays 1.
  if (!ReadFloats<4>(j, c, ctx, 3)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) {
    ctx.Fail("expected a template name or null");
    return false;
  }
  // The name is stored before the lookup, so it remains even when no template is found.
  out.name = j.get<std::string>();
  out.object = ctx.world ? ctx.world->GetTemplate(out.name) : nullptr;
  if (!out.object) {
    ctx.Fail("no template named \"" + out.name + "\"");
    return false;
  }
  return true;
}

// Clears the slot and queues its address, so the field must not move until the references are
// resolved; the vector codec sizes its list first for this reason. The place is stored as text
// now, because fieldPath will have changed by then.
void AddPendingRef(LoadContext& ctx, ObjectRefBase& slot, const std::string& path,
                   std::function<EngineObject*(SceneObject*)> pick) {
  slot.reset();
  ctx.refs.push_back({&slot, path, ctx.current, std::move(pick), ctx.Where()});
}

// A component stands for the object that owns it; null or another kind of target gives null.
SceneObject* ObjectOfRefTarget(EngineObject* target) {
  if (auto* o = dynamic_cast<SceneObject*>(target)) return o;
  if (auto* c = dynamic_cast<Component*>(target)) return c->object();
  return nullptr;
}

// A reference to a component is written as its object's path alone, since reading finds the
// component again by the field's type. An unset reference gives an empty text.
std::string DescribeRef(const ObjectRefBase& ref) {
  SceneObject* o = ObjectOfRefTarget(ref.raw());
  return o ? o->path() : std::string();
}

}  // namespace platform
