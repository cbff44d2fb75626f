#pragma once

// An MS-NRBF object graph held in memory, as the game builds it from a record for the stream
// writer. Objects live in one vector and refer to each other by index, so shared objects and
// cycles need no ownership tricks. What the stream reader makes of a stream is a ReadGraph
// (read_graph.h), compact and read-only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/nrbf/wire.h"

namespace game::nrbf {

using ObjectIndex = std::uint32_t;

struct Null {
  friend bool operator==(const Null&, const Null&) = default;
};
struct Link {
  ObjectIndex index = 0;
  friend bool operator==(const Link&, const Link&) = default;
};
// A member value or an array item: null, a primitive written in place, or another object.
using Value = std::variant<Null, PrimitiveValue, Link>;

// The declared type of a member or of an array's items (BinaryTypeEnumeration plus its extra
// information).
struct MemberType {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  std::string className;                           // SystemClass, Class
  std::string library;                             // Class: full name of the type's library

  static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
  }
  static MemberType Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
  }
  friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct Member {
  std::string name;
  MemberType type;
  Value value;
};

enum class ObjectKind : std::uint8_t {
  Class,           // class or struct record (04, 05, or 01 pointing at one of them)
  String,          // 06
  PrimitiveArray,  // 0F
  RecordArray,     // 07, 10, 11: items are records (or raw primitives for a primitive BinaryArray)
};

struct Object {
  ObjectKind kind = ObjectKind::Class;

  // What the reader saw: the object id, the record that carried it, the layout record a
  // ClassWithId pointed at, and whether it sat in place of a member or item. Ignored by the writer.
  std::int32_t id = 0;
  RecordType record = RecordType::ObjectNull;
  std::int32_t metadataId = 0;
  bool inlineRecord = false;

  // Class.
  std::string typeName;
  std::string library;     // full library name; empty for a system class
  bool valueType = false;  // written in place with a negative id, never referenced
  std::vector<Member> members;

  // String.
  std::string text;

  // PrimitiveArray: fixed-size items as little-endian bytes, or Char/Decimal items as values.
  PrimitiveType itemPrimitive = PrimitiveType::Int32;
  std::vector<std::uint8_t> raw;
  std::vector<PrimitiveValue> values;

  // RecordArray.
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;  // one per dimension
  MemberType itemType;
  std::vector<Value> items;  // row-major for rectangular arrays

  const Member* FindMember(std::string_view name) const;
  std::size_t PrimitiveCount() const;
  PrimitiveValue PrimitiveAt(std::size_t index) const;

  static Object MakeClass(std::string typeName, std::string library, std::vector<Member> members,
                          bool valueType = false);
  static Object MakeString(std::string text);
  static Object MakeInt32Array(std::span<const std::int32_t> values);
  static Object MakeRecordArray(MemberType itemType, std::vector<Value> items);
};

struct Graph {
  std::vector<Object> objects;
  ObjectIndex root = 0;

  // Filled by the reader.
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;
  std::vector<std::pair<std::int32_t, std::string>> libraries;

  ObjectIndex Add(Object object) {
    objects.push_back(std::move(object));
    return static_cast<ObjectIndex>(objects.size() - 1);
  }
  const Object& at(ObjectIndex index) const { return objects[index]; }
  Object& at(ObjectIndex index) { return objects[index]; }
};

}  // namespace game::nrbf
