/*
 * Maps the wire format's type numbers to the facts the rest of the program needs: readable names
 * for messages, the primitive type held by a value, and the byte size of a primitive. The
 * functions keep no state and can be called in any order. Raw bytes should pass
 * IsValidPrimitiveType before they are cast to PrimitiveType; TypeOf goes the other way, from a
 * value already in memory to its wire type.
 */
#include "persistence/nrbf/wire.h"

namespace game::nrbf {

// The variant's index picks the entry, so kTypes must list the types in the same order as the
// alternatives of PrimitiveValue. Adding one to the index would not do, because the numbering
// skips 4: a Decimal has index 3 but wire number 5.
PrimitiveType TypeOf(const PrimitiveValue& value) {
  static constexpr PrimitiveType kTypes[] = {
      PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
      PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
      PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64};
  // This catches a missing or extra entry at compile time, but not two entries in swapped order.
  static_assert(std::size(kTypes) == std::variant_size_v<PrimitiveValue>);
  return kTypes[value.index()];
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
  }
  // Reached when a raw byte without an enumerator was cast to the enum, so an error message can
  // still be built from it.
  return "?";
}

const char* RecordTypeName(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return "?";
}

const char* BinaryTypeName(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "?";
}

// Takes the raw byte so that the check can come before the cast. The range is that of the
// PrimitiveType enumerators, with its one gap at 4.
bool IsValidPrimitiveType(std::uint8_t value) { return value >= 1 && value <= 16 && value != 4; }

// Lets a caller work out the length of a run of values up front: 10 Int32 values take 10 * 4 = 40
// bytes. With no size, the values have to be walked one at a time.
std::optional<std::size_t> FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return std::nullopt;
  }
  // A number outside the enum also ends up here, so an empty result alone does not prove that the
  // type is Char or Decimal.
  return std::nullopt;
}

}  // namespace game::nrbf
