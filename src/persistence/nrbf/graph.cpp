/*
 * Builds graph objects and reads items back out of primitive arrays. Items whose type has a fixed
 * size are packed as little-endian bytes in one buffer, the rest are kept as ready values, and
 * FixedSize decides which store both the count and the item access use. The Make functions set
 * just the fields their kind needs and leave the others at their defaults.
 */
#include "persistence/nrbf/graph.h"

#include <cstring>

namespace game::nrbf {
namespace {

template <class T>
T LoadLittleEndian(const std::uint8_t* p) {
  using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
            std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
  U u = 0;
  // Each byte is widened to U before the shift, since one promoted only to int could not be moved
  // up 32 bits or more for the 8-byte types. Bytes 2C 01 give 0x2C + 0x100 = 300.
  for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
  T t;
  // Copying the bits turns them into a signed or floating value without breaking the aliasing
  // rules.
  std::memcpy(&t, &u, sizeof t);
  return t;
}

}  // namespace

// The first match wins if a name repeats. The pointer leads into the members vector, so it is good
// only until that vector reallocates or goes away.
const Member* Object::FindMember(std::string_view name) const {
  for (const auto& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

std::size_t Object::PrimitiveCount() const {
  // Whole items only: 10 raw bytes of a 4-byte type count as 2.
  if (auto size = FixedSize(itemPrimitive)) return raw.size() / *size;
  return values.size();
}

// The index is not checked, so it must be below PrimitiveCount().
PrimitiveValue Object::PrimitiveAt(std::size_t index) const {
  auto size = FixedSize(itemPrimitive);
  if (!size) return values[index];
  const std::uint8_t* p = raw.data() + index * *size;
  switch (itemPrimitive) {
    case PrimitiveType::Boolean: return *p != 0;
    case PrimitiveType::Byte: return *p;
    case PrimitiveType::SByte: return LoadLittleEndian<std::int8_t>(p);
    case PrimitiveType::Int16: return LoadLittleEndian<std::int16_t>(p);
    case PrimitiveType::UInt16: return LoadLittleEndian<std::uint16_t>(p);
    case PrimitiveType::Int32: return LoadLittleEndian<std::int32_t>(p);
    case PrimitiveType::UInt32: return LoadLittleEndian<std::uint32_t>(p);
    case PrimitiveType::Single: return LoadLittleEndian<float>(p);
    case PrimitiveType::Double: return LoadLittleEndian<double>(p);
    case PrimitiveType::Int64: return LoadLittleEndian<std::int64_t>(p);
    case PrimitiveType::UInt64: return LoadLittleEndian<std::uint64_t>(p);
    case PrimitiveType::TimeSpan: return TimeSpan{LoadLittleEndian<std::int64_t>(p)};
    case PrimitiveType::DateTime: return DateTime{LoadLittleEndian<std::uint64_t>(p)};
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: break;
  }
  return values[index];
}

Object Object::MakeClass(std::string typeName, std::string library, std::vector<Member> members,
                         bool valueType) {
  Object object;
  object.kind = ObjectKind::Class;
  object.typeName = std::move(typeName);
  object.library = std::move(library);
  object.members = std::move(members);
  object.valueType = valueType;
  return object;
}

Object Object::MakeString(std::string text) {
  Object object;
  object.kind = ObjectKind::String;
  object.text = std::move(text);
  return object;
}

Object Object::MakeInt32Array(std::span<const std::int32_t> values) {
  Object object;
  object.kind = ObjectKind::PrimitiveArray;
  object.itemPrimitive = PrimitiveType::Int32;
  object.raw.resize(values.size() * 4);
  std::uint8_t* p = object.raw.data();
  for (std::int32_t v : values) {
    // Shifting the unsigned form gives the same bytes on every host: -2 is stored as FE FF FF FF,
    // which PrimitiveAt turns back into -2.
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
    p += 4;
  }
  return object;
}

Object Object::MakeRecordArray(MemberType itemType, std::vector<Value> items) {
  Object object;
  object.kind = ObjectKind::RecordArray;
  object.arrayType = BinaryArrayType::Single;
  // The length has to be taken before items is moved from below.
  object.lengths = {static_cast<std::int32_t>(items.size())};
  object.itemType = std::move(itemType);
  object.items = std::move(items);
  return object;
}

}  // namespace game::nrbf
