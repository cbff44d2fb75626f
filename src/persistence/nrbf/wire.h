#pragma once

// The building blocks of the MS-NRBF stream format: record kinds, member kinds and the primitive
// values, with the numbers the format gives them.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace game::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

enum class BinaryArrayType : std::uint8_t { Single = 0, Jagged = 1, Rectangular = 2 };

// Primitive values that have no C++ type of their own.
struct Char {
  char16_t unit = 0;  // one UTF-16 code unit, never a surrogate half
  friend bool operator==(const Char&, const Char&) = default;
};
struct Decimal {
  std::string text;  // invariant-culture text, e.g. "12.50"
  friend bool operator==(const Decimal&, const Decimal&) = default;
};
struct TimeSpan {
  std::int64_t ticks = 0;
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};
struct DateTime {
  std::uint64_t raw = 0;  // bits 0-61 ticks, bits 62-63 kind
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Alternatives in the order of PrimitiveType, so that TypeOf is a table lookup.
using PrimitiveValue = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t,
                                    std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t,
                                    std::uint32_t, std::uint64_t>;

PrimitiveType TypeOf(const PrimitiveValue& value);
const char* PrimitiveTypeName(PrimitiveType type);
const char* RecordTypeName(RecordType type);
const char* BinaryTypeName(BinaryType type);

// Whether a byte names a primitive type that may appear in member and array type information.
bool IsValidPrimitiveType(std::uint8_t value);
// Byte size on the wire of a fixed-size primitive; none for Char and Decimal, whose size varies.
std::optional<std::size_t> FixedSize(PrimitiveType type);

// DateTime.MaxValue.Ticks: larger tick counts are not a date.
inline constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

}  // namespace game::nrbf
