#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace platform {

class SceneObject;
class World;
class Component;

using Json = nlohmann::json;

// A reference to an object template by name (resources/templates/<name>.json or one registered
// by code). Instantiate it with World::Instantiate(ref.get(), parent).
struct TemplateRef {
  std::string name;
  ObjectRef<SceneObject> object;
  SceneObject* get() const { return object.get(); }
  explicit operator bool() const { return static_cast<bool>(object); }
};

// A colour, read as [r, g, b] / [r, g, b, a] in 0..1 or as "#rrggbb" / "#rrggbbaa".
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
  glm::vec4 vec() const { return {r, g, b, a}; }
};

// Where a read happens, for messages, and the references to resolve once the whole file is built.
struct LoadContext {
  struct PendingRef {
    ObjectRefBase* slot;
    std::string path;
    SceneObject* from;
    // Picks the referenced thing from the object found: the object itself or one of its components.
    std::function<EngineObject*(SceneObject*)> pick;
    std::string where;
  };

  World* world = nullptr;
  std::string file;
  std::string object;
  std::string component;
  std::vector<std::string> fieldPath;
  SceneObject* current = nullptr;
  std::vector<PendingRef> refs;
  std::vector<std::string> errors;

  std::string Where() const;
  // Records one error naming file, object, component and field.
  void Fail(const std::string& message);
};

// Visits every object reference inside a value (for remapping after a copy).
using RefVisitor = std::function<void(ObjectRefBase&)>;

// --- Enum names -------------------------------------------------------------------------------

template <class E>
struct EnumNames {
  static inline std::vector<std::pair<std::string, E>> names;
};
template <class E>
void RegisterEnumNames(std::vector<std::pair<std::string, E>> names) {
  EnumNames<E>::names = std::move(names);
}

// --- Codecs: how each field type is read from a scene file, written and searched for refs -----

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept HasCodec = requires(T& v, const Json& j, LoadContext& ctx) {
  { FieldCodec<T>::Read(j, v, ctx) } -> std::same_as<bool>;
};

template <class Owner>
struct FieldEntry {
  std::string name;
  std::function<bool(Owner&, const Json&, LoadContext&)> read;
  std::function<Json(const Owner&)> write;
  std::function<void(Owner&, const Owner&)> copy;
  std::function<void(Owner&, const RefVisitor&)> visitRefs;  // null for fields without references
};

template <class V>
constexpr bool kMayHoldRefs = true;
template <class V>
  requires std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
           std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4> ||
           std::is_same_v<V, glm::quat> || std::is_same_v<V, Color>
constexpr bool kMayHoldRefs<V> = false;

// Builds one entry from an accessor that turns the owner into the member.
template <class Owner, class V, class Access>
FieldEntry<Owner> MakeFieldEntry(std::string name, Access access) {
  FieldEntry<Owner> e;
  e.name = std::move(name);
  e.read = [access](Owner& o, const Json& j, LoadContext& ctx) { return FieldCodec<V>::Read(j, access(o), ctx); };
  e.write = [access](const Owner& o) { return FieldCodec<V>::Write(access(const_cast<Owner&>(o))); };
  e.copy = [access](Owner& to, const Owner& from) { access(to) = access(const_cast<Owner&>(from)); };
  if constexpr (kMayHoldRefs<V>) {
    e.visitRefs = [access](Owner& o, const RefVisitor& visit) { FieldCodec<V>::VisitRefs(access(o), visit); };
  }
  return e;
}

// The authored fields of a plain record type (a struct inside a component, a catalogue record).
template <class S>
class FieldTable {
 public:
  template <class V, class C>
    requires std::is_base_of_v<C, S>
  FieldTable& Field(std::string name, V C::*member) {
    entries.push_back(MakeFieldEntry<S, V>(std::move(name), [member](S& s) -> V& { return s.*member; }));
    return *this;
  }
  const FieldEntry<S>* Find(std::string_view name) const {
    for (const auto& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  }
  std::vector<FieldEntry<S>> entries;
};

template <class S>
concept DescribedRecord = requires(FieldTable<S>& t) { S::Describe(t); };

template <class S>
  requires DescribedRecord<S>
const FieldTable<S>& RecordFields() {
  static const FieldTable<S> table = [] {
    FieldTable<S> t;
    S::Describe(t);
    return t;
  }();
  return table;
}

// Reads a JSON object through a field table: unknown keys are errors, missing keys keep defaults.
template <class S>
bool ReadWithTable(const FieldTable<S>& table, const Json& j, S& out, LoadContext& ctx);
template <class S>
Json WriteWithTable(const FieldTable<S>& table, const S& v) {
  Json o = Json::object();
  for (const auto& e : table.entries) o[e.name] = e.write(v);
  return o;
}
template <class S>
void VisitWithTable(const FieldTable<S>& table, S& v, const RefVisitor& visit) {
  for (const auto& e : table.entries)
    if (e.visitRefs) e.visitRefs(v, visit);
}
// The same for a record type that describes itself.
template <class S>
  requires DescribedRecord<S>
bool ReadRecord(const Json& j, S& out, LoadContext& ctx) {
  return ReadWithTable(RecordFields<S>(), j, out, ctx);
}

// --- Codec definitions -------------------------------------------------------------------------

bool ReadNumber(const Json& j, double& out, LoadContext& ctx, double lo, double hi, bool integral);

template <class T>
  requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static bool Read(const Json& j, T& out, LoadContext& ctx) {
    double d = 0;
    if (!ReadNumber(j, d, ctx, static_cast<double>(std::numeric_limits<T>::lowest()),
                    static_cast<double>(std::numeric_limits<T>::max()), std::is_integral_v<T>))
      return false;
    out = static_cast<T>(d);
    return true;
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, LoadContext& ctx);
  static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, LoadContext& ctx);
  static Json Write(const std::string& v) { return v; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static bool Read(const Json& j, E& out, LoadContext& ctx) {
    if (j.is_string()) {
      for (const auto& [name, value] : EnumNames<E>::names)
        if (name == j.get<std::string>()) {
          out = value;
          return true;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
      return false;
    }
    if (j.is_number_integer()) {
      const bool beyond = j.is_number_unsigned() && j.get<unsigned long long>() > std::numeric_limits<long long>::max();
      const long long number = j.get<long long>();
      if (EnumNames<E>::names.empty()) {
        out = static_cast<E>(number);
        return true;
      }
      // A number must be one of the named values too: code indexes tables with them.
      for (const auto& [name, value] : EnumNames<E>::names)
        if (!beyond && static_cast<long long>(value) == number) {
          out = value;
          return true;
        }
      ctx.Fail("unknown value " + j.dump());
      return false;
    }
    ctx.Fail("expected a name or a number");
    return false;
  }
  static Json Write(const E& v) {
    for (const auto& [name, value] : EnumNames<E>::names)
      if (value == v) return name;
    return static_cast<long long>(v);
  }
};

template <>
struct FieldCodec<glm::vec2> {
  static bool Read(const Json& j, glm::vec2& out, LoadContext& ctx);
  static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<glm::vec3> {
  static bool Read(const Json& j, glm::vec3& out, LoadContext& ctx);
  static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<glm::vec4> {
  static bool Read(const Json& j, glm::vec4& out, LoadContext& ctx);
  static Json Write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are authored as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
  static bool Read(const Json& j, glm::quat& out, LoadContext& ctx);
  static Json Write(const glm::quat& v);
};
template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& out, LoadContext& ctx);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<TemplateRef> {
  static bool Read(const Json& j, TemplateRef& out, LoadContext& ctx);
  static Json Write(const TemplateRef& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
  static void VisitRefs(TemplateRef&, const RefVisitor&) {}  // templates are shared, never remapped
};

// Object references are authored as paths: "Root/Child" from the top of the file, "./Child" or
// "../Sibling" from the object that holds the field, or null.
void AddPendingRef(LoadContext& ctx, ObjectRefBase& slot, const std::string& path,
                   std::function<EngineObject*(SceneObject*)> pick);
std::string DescribeRef(const ObjectRefBase& ref);
SceneObject* ObjectOfRefTarget(EngineObject* target);

template <class T>
struct FieldCodec<ObjectRef<T>> {
  static bool Read(const Json& j, ObjectRef<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) {
      ctx.Fail("expected an object path or null");
      return false;
    }
    AddPendingRef(ctx, out, j.get<std::string>(), [](SceneObject* o) -> EngineObject* {
      if constexpr (std::is_same_v<T, SceneObject>)
        return o;
      else
        return o->template GetComponent<T>();
    });
    return true;
  }
  static Json Write(const ObjectRef<T>& v) { return DescribeRef(v); }
  static void VisitRefs(ObjectRef<T>& v, const RefVisitor& visit) { visit(v); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static bool Read(const Json& j, std::vector<V>& out, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Fail("expected a list");
      return false;
    }
    // Sized first so that element addresses stay put for reference fix-ups.
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
      ok = FieldCodec<V>::Read(j[i], out[i], ctx) && ok;
      ctx.fieldPath.pop_back();
    }
    return ok;
  }
  static Json Write(const std::vector<V>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e));
    return a;
  }
  static void VisitRefs(std::vector<V>& v, const RefVisitor& visit) {
    if constexpr (kMayHoldRefs<V>)
      for (auto& e : v) FieldCodec<V>::VisitRefs(e, visit);
  }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static bool Read(const Json& j, std::array<V, N>& out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
      ctx.Fail("expected a list of " + std::to_string(N));
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < N; ++i) {
      ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
      ok = FieldCodec<V>::Read(j[i], out[i], ctx) && ok;
      ctx.fieldPath.pop_back();
    }
    return ok;
  }
  static Json Write(const std::array<V, N>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e));
    return a;
  }
  static void VisitRefs(std::array<V, N>& v, const RefVisitor& visit) {
    if constexpr (kMayHoldRefs<V>)
      for (auto& e : v) FieldCodec<V>::VisitRefs(e, visit);
  }
};

template <class S>
  requires DescribedRecord<S>
struct FieldCodec<S> {
  static bool Read(const Json& j, S& out, LoadContext& ctx) { return ReadRecord(j, out, ctx); }
  static Json Write(const S& v) { return WriteWithTable(RecordFields<S>(), v); }
  static void VisitRefs(S& v, const RefVisitor& visit) { VisitWithTable(RecordFields<S>(), v, visit); }
};

template <class S>
bool ReadWithTable(const FieldTable<S>& table, const Json& j, S& out, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Fail("expected an object");
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.fieldPath.push_back(it.key());
    if (const auto* e = table.Find(it.key()))
      ok = e->read(out, it.value(), ctx) && ok;
    else {
      ctx.Fail("unknown field");
      ok = false;
    }
    ctx.fieldPath.pop_back();
  }
  return ok;
}

}  // namespace platform
