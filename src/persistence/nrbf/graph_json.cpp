#include "persistence/nrbf/graph_json.h"

#include <cmath>

namespace game::nrbf {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8Of(char16_t unit) {
  std::string out;
  const auto c = static_cast<std::uint32_t>(unit);
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

template <class F>
Json FloatJson(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

Json PrimitiveJson(const PrimitiveValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Char>) return Utf8Of(v.unit);
        else if constexpr (std::is_same_v<T, Decimal>) return v.text;
        else if constexpr (std::is_same_v<T, TimeSpan>) return Json{{"ticks", v.ticks}};
        else if constexpr (std::is_same_v<T, DateTime>)
          return Json{{"ticks", v.raw & 0x3FFFFFFFFFFFFFFFull}, {"kind", v.raw >> 62}};
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return FloatJson(v);
        else if constexpr (std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::int16_t>) return static_cast<int>(v);
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t>) return static_cast<unsigned>(v);
        else return v;
      },
      value);
}

std::string TypeJson(const MemberType& type) {
  std::string text = BinaryTypeName(type.type);
  switch (type.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: text += std::string(" ") + PrimitiveTypeName(type.primitive); break;
    case BinaryType::SystemClass: text += " " + type.className; break;
    case BinaryType::Class: text += " " + type.className + " (" + type.library + ")"; break;
    default: break;
  }
  return text;
}

class Dumper {
 public:
  explicit Dumper(const Graph& graph) : graph_(graph) {}

  Json Record(const Object& object, int depth) {
    Json out;
    out["record"] = RecordTypeName(object.record);
    out["id"] = object.id;
    switch (object.kind) {
      case ObjectKind::Class: {
        if (object.record == RecordType::ClassWithId) out["metadataId"] = object.metadataId;
        out["class"] = object.typeName;
        if (!object.library.empty()) out["library"] = object.library;
        Json members = Json::array();
        for (const auto& member : object.members) {
          members.push_back({{"name", member.name}, {"type", TypeJson(member.type)}, {"value", ValueJson(member.value, depth)}});
        }
        out["members"] = std::move(members);
        break;
      }
      case ObjectKind::String: out["value"] = object.text; break;
      case ObjectKind::PrimitiveArray: {
        out["itemType"] = PrimitiveTypeName(object.itemPrimitive);
        out["length"] = object.PrimitiveCount();
        Json values = Json::array();
        for (std::size_t i = 0; i < object.PrimitiveCount(); ++i) values.push_back(PrimitiveJson(object.PrimitiveAt(i)));
        out["values"] = std::move(values);
        break;
      }
      case ObjectKind::RecordArray: {
        static constexpr const char* kShapes[] = {"Single", "Jagged", "Rectangular"};
        if (object.record == RecordType::BinaryArray) out["arrayType"] = kShapes[static_cast<int>(object.arrayType)];
        out["lengths"] = object.lengths;
        out["itemType"] = TypeJson(object.itemType);
        Json items = Json::array();
        for (const auto& item : object.items) items.push_back(ValueJson(item, depth));
        out["items"] = std::move(items);
        break;
      }
    }
    return out;
  }

 private:
  Json ValueJson(const Value& value, int depth) {
    if (std::holds_alternative<Null>(value)) return nullptr;
    if (const auto* primitive = std::get_if<PrimitiveValue>(&value)) return PrimitiveJson(*primitive);
    const Object& target = graph_.at(std::get<Link>(value).index);
    if (target.inlineRecord && depth < 128) return Record(target, depth + 1);
    return Json{{"ref", target.id}};
  }

  const Graph& graph_;
};

}  // namespace

nlohmann::ordered_json GraphToJson(const Graph& graph) {
  Json out;
  out["header"] = {{"rootId", graph.rootId}, {"headerId", graph.headerId}, {"majorVersion", 1}, {"minorVersion", 0}};
  Json libraries = Json::array();
  for (const auto& [id, name] : graph.libraries) libraries.push_back({{"id", id}, {"name", name}});
  out["libraries"] = std::move(libraries);
  Dumper dumper(graph);
  Json records = Json::array();
  for (const auto& object : graph.objects) {
    if (!object.inlineRecord) records.push_back(dumper.Record(object, 0));
  }
  out["records"] = std::move(records);
  return out;
}

}  // namespace game::nrbf
