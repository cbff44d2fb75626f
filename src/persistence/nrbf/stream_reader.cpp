#include "persistence/nrbf/stream_reader.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "persistence/nrbf/seeded_hash.h"

namespace game::nrbf {
namespace {

constexpr std::uint64_t kMaxArrayLength = 2147483591;  // the largest array .NET can allocate
constexpr std::int32_t kMaxRank = 32;

struct StreamError {
  std::string message;
  std::size_t offset;
};

bool ValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

bool ValidDecimalText(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  std::size_t i = 0;
  if (text[0] == '-') ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    std::size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
    if (fraction == 0) return false;
  }
  return i == text.size();
}

// Which records may stand where a value of the declared binary type is expected.
bool Allowed(BinaryType type, RecordType record) {
  switch (record) {
    case RecordType::ObjectNull:
    case RecordType::MemberReference: return true;
    default: break;
  }
  switch (type) {
    case BinaryType::String: return record == RecordType::BinaryObjectString;
    case BinaryType::PrimitiveArray: return record == RecordType::ArraySinglePrimitive;
    case BinaryType::StringArray: return record == RecordType::ArraySingleString;
    case BinaryType::ObjectArray: return record == RecordType::ArraySingleObject;
    case BinaryType::Class:
      return record == RecordType::ClassWithMembersAndTypes || record == RecordType::ClassWithId;
    case BinaryType::SystemClass:
      return record == RecordType::SystemClassWithMembersAndTypes || record == RecordType::ClassWithId ||
             record == RecordType::BinaryObjectString || record == RecordType::MemberPrimitiveTyped;
    case BinaryType::Object:
      switch (record) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return true;
        default: return false;
      }
    case BinaryType::Primitive: return false;
  }
  return false;
}

// Whether a resolved reference target fits the declared binary type.
bool TargetFits(BinaryType type, const Object& target) {
  switch (type) {
    case BinaryType::String: return target.kind == ObjectKind::String;
    case BinaryType::PrimitiveArray: return target.kind == ObjectKind::PrimitiveArray;
    case BinaryType::StringArray:
      return target.kind == ObjectKind::RecordArray && target.record == RecordType::ArraySingleString;
    case BinaryType::ObjectArray:
      return target.kind == ObjectKind::RecordArray && target.record == RecordType::ArraySingleObject;
    case BinaryType::Class: return target.kind == ObjectKind::Class || target.kind == ObjectKind::RecordArray;
    case BinaryType::SystemClass:
      return target.kind == ObjectKind::Class || target.kind == ObjectKind::RecordArray ||
             target.kind == ObjectKind::String;
    case BinaryType::Object: return true;
    case BinaryType::Primitive: return false;
  }
  return false;
}

class StreamReader {
 public:
  StreamReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : data_(bytes), limits_(limits), slotBudget_(bytes.size() + limits.extraArraySlots) {}

  Graph Run() {
    ReadHeader();
    for (;;) {
      const std::size_t at = pos_;
      const auto record = ReadRecordType();
      if (record == RecordType::MessageEnd) break;
      if (record == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      switch (record) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: ReadObjectRecord(record, 0, false); break;
        default: Fail(at, std::string(RecordTypeName(record)) + " may not stand at the top level");
      }
    }
    if (pos_ != data_.size()) Fail(pos_, "bytes follow the end record");
    Resolve();
    return std::move(graph_);
  }

 private:
  [[noreturn]] void Fail(std::size_t at, std::string message) { throw StreamError{std::move(message), at}; }

  std::size_t Left() const { return data_.size() - pos_; }
  void Need(std::size_t n, const char* what) {
    if (Left() < n) Fail(pos_, std::string("the stream ends inside ") + what);
  }

  std::uint8_t U8(const char* what) {
    Need(1, what);
    return data_[pos_++];
  }
  template <class U>
  U Unsigned(const char* what) {
    Need(sizeof(U), what);
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(data_[pos_ + i]) << (8 * i));
    pos_ += sizeof(U);
    return v;
  }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(Unsigned<std::uint32_t>(what)); }

  std::int32_t Count(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t n = I32(what);
    if (n < 0) Fail(at, std::string("negative ") + what);
    return n;
  }

  std::string LengthPrefixed(std::size_t max, const char* what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = U8(what);
      if (i == 4 && (b & 0xF8)) Fail(at, std::string("the length of ") + what + " is out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > max) Fail(at, std::string(what) + " is too long");
    if (length > Left()) Fail(at, std::string("the stream ends inside ") + what);
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    if (!ValidUtf8(text)) Fail(at, std::string(what) + " is not valid UTF-8");
    return text;
  }

  RecordType ReadRecordType() {
    const std::size_t at = pos_;
    const std::uint8_t b = U8("a record");
    if (b > 22 || (b >= 18 && b <= 20)) Fail(at, "unknown record type " + std::to_string(b));
    const auto record = static_cast<RecordType>(b);
    switch (record) {
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers: Fail(at, "class records without member types are not supported");
      case RecordType::MethodCall:
      case RecordType::MethodReturn: Fail(at, "remoting records are not supported");
      case RecordType::SerializedStreamHeader: Fail(at, "a second stream header");
      default: return record;
    }
  }

  void ReadHeader() {
    if (U8("the stream header") != 0) Fail(0, "the stream does not start with a stream header");
    graph_.rootId = I32("the stream header");
    graph_.headerId = I32("the stream header");
    const std::int32_t major = I32("the stream header");
    const std::int32_t minor = I32("the stream header");
    if (major != 1 || minor != 0) Fail(9, "unsupported format version");
    if (graph_.rootId <= 0) Fail(1, "the root id must be a positive object id");
  }

  void ClaimId(std::int32_t id, std::size_t at) {
    if (id == 0) Fail(at, "object id 0");
    if (id > 0 && !usedIds_.insert(id).second) Fail(at, "object id " + std::to_string(id) + " is used twice");
  }

  void ReadLibrary() {
    const std::size_t at = pos_;
    const std::int32_t id = I32("a library record");
    if (id < 0) Fail(at, "negative library id");
    ClaimId(id, at);
    std::string name = LengthPrefixed(limits_.maxNameBytes, "a library name");
    if (name.empty()) Fail(at, "empty library name");
    libraries_[id] = name;
    graph_.libraries.emplace_back(id, std::move(name));
  }

  const std::string& LibraryName(std::int32_t id, std::size_t at) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail(at, "library " + std::to_string(id) + " is not declared before its use");
    return it->second;
  }

  PrimitiveType ReadPrimitiveType() {
    const std::size_t at = pos_;
    const std::uint8_t b = U8("a primitive type");
    if (!IsValidPrimitiveType(b)) Fail(at, "invalid primitive type " + std::to_string(b));
    return static_cast<PrimitiveType>(b);
  }

  BinaryType ReadBinaryType() {
    const std::size_t at = pos_;
    const std::uint8_t b = U8("a member type");
    if (b > 7) Fail(at, "invalid member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  void ReadAdditionalInfo(MemberType& type) {
    switch (type.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        const std::size_t nameAt = pos_;
        type.className = LengthPrefixed(limits_.maxNameBytes, "a class name");
        if (!IsWellFormedTypeName(type.className)) Fail(nameAt, "malformed class name");
        if (type.type == BinaryType::SystemClass) break;
        const std::size_t at = pos_;
        type.library = LibraryName(I32("a class type"), at);
        break;
      }
      default: break;
    }
  }

  Char ReadChar() {
    const std::size_t at = pos_;
    const std::uint8_t c = U8("a char");
    std::uint32_t cp;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      const std::uint8_t c1 = U8("a char");
      if ((c1 & 0xC0) != 0x80) Fail(at, "invalid char");
      cp = ((c & 0x1Fu) << 6) | (c1 & 0x3Fu);
      if (cp < 0x80) Fail(at, "invalid char");
    } else if ((c & 0xF0) == 0xE0) {
      const std::uint8_t c1 = U8("a char");
      const std::uint8_t c2 = U8("a char");
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) Fail(at, "invalid char");
      cp = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) Fail(at, "invalid char");
    } else {
      Fail(at, "invalid char");
    }
    return Char{static_cast<char16_t>(cp)};
  }

  PrimitiveValue ReadPrimitive(PrimitiveType type) {
    const std::size_t at = pos_;
    switch (type) {
      case PrimitiveType::Boolean: return U8("a Boolean") != 0;
      case PrimitiveType::Byte: return U8("a Byte");
      case PrimitiveType::SByte: return static_cast<std::int8_t>(U8("an SByte"));
      case PrimitiveType::Char: return ReadChar();
      case PrimitiveType::Decimal: {
        std::string text = LengthPrefixed(64, "a Decimal");
        if (!ValidDecimalText(text)) Fail(at, "invalid Decimal text");
        return Decimal{std::move(text)};
      }
      case PrimitiveType::Double: return std::bit_cast<double>(Unsigned<std::uint64_t>("a Double"));
      case PrimitiveType::Single: return std::bit_cast<float>(Unsigned<std::uint32_t>("a Single"));
      case PrimitiveType::Int16: return static_cast<std::int16_t>(Unsigned<std::uint16_t>("an Int16"));
      case PrimitiveType::UInt16: return Unsigned<std::uint16_t>("a UInt16");
      case PrimitiveType::Int32: return I32("an Int32");
      case PrimitiveType::UInt32: return Unsigned<std::uint32_t>("a UInt32");
      case PrimitiveType::Int64: return static_cast<std::int64_t>(Unsigned<std::uint64_t>("an Int64"));
      case PrimitiveType::UInt64: return Unsigned<std::uint64_t>("a UInt64");
      case PrimitiveType::TimeSpan: return TimeSpan{static_cast<std::int64_t>(Unsigned<std::uint64_t>("a TimeSpan"))};
      case PrimitiveType::DateTime: {
        const std::uint64_t raw = Unsigned<std::uint64_t>("a DateTime");
        if ((raw & 0x3FFFFFFFFFFFFFFFull) > kMaxDateTimeTicks) Fail(at, "DateTime out of range");
        return DateTime{raw};
      }
    }
    Fail(at, "invalid primitive type");
  }

  // What one slot held: a value, a reference still to resolve, or a run of nulls.
  struct Slot {
    Value value = Null{};
    std::int32_t reference = 0;
    std::size_t referenceAt = 0;
    std::uint32_t nullRun = 0;
  };

  Slot ReadSlot(const MemberType& type, int depth, bool inArray) {
    Slot slot;
    if (type.type == BinaryType::Primitive) {
      slot.value = ReadPrimitive(type.primitive);
      return slot;
    }
    for (;;) {
      const std::size_t at = pos_;
      const RecordType record = ReadRecordType();
      if (record == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      if (inArray && (record == RecordType::ObjectNullMultiple256 || record == RecordType::ObjectNullMultiple)) {
        const std::int64_t run = record == RecordType::ObjectNullMultiple256 ? U8("a null run") : I32("a null run");
        if (run < 1) Fail(at, "a null run must cover at least one slot");
        slot.nullRun = static_cast<std::uint32_t>(run);
        return slot;
      }
      if (!Allowed(type.type, record)) {
        Fail(at, std::string(RecordTypeName(record)) + " where a " + BinaryTypeName(type.type) + " value belongs");
      }
      switch (record) {
        case RecordType::ObjectNull: return slot;
        case RecordType::MemberReference: {
          const std::int32_t id = I32("a reference");
          if (id <= 0) Fail(at, "a reference must name a positive object id");
          slot.reference = id;
          slot.referenceAt = at;
          return slot;
        }
        case RecordType::MemberPrimitiveTyped: slot.value = ReadPrimitive(ReadPrimitiveType()); return slot;
        default:
          if (depth + 1 > limits_.maxDepth) Fail(at, "records nest too deeply");
          slot.value = Link{ReadObjectRecord(record, depth + 1, true)};
          return slot;
      }
    }
  }

  // Stores a slot's reference for resolution after the end record.
  void NoteReference(const Slot& slot, ObjectIndex holder, std::uint32_t position, bool item, BinaryType type) {
    if (slot.reference) pending_.push_back({holder, position, item, slot.reference, type, slot.referenceAt});
  }

  ObjectIndex NewObject(ObjectKind kind, RecordType record, std::int32_t id, bool inlineRecord, std::size_t at) {
    ClaimId(id, at);
    Object object;
    object.kind = kind;
    object.record = record;
    object.id = id;
    object.inlineRecord = inlineRecord;
    const ObjectIndex index = graph_.Add(std::move(object));
    byId_[id] = index;  // a repeated negative id: the last one wins
    return index;
  }

  ObjectIndex ReadObjectRecord(RecordType record, int depth, bool inlineRecord) {
    const std::size_t at = pos_ - 1;
    switch (record) {
      case RecordType::ClassWithId: {
        const std::int32_t id = I32("a class record");
        const std::size_t metaAt = pos_;
        const std::int32_t metadataId = I32("a class record");
        auto it = byId_.find(metadataId);
        if (metadataId == 0 || it == byId_.end() || graph_.at(it->second).kind != ObjectKind::Class) {
          Fail(metaAt, "ClassWithId names no earlier class record");
        }
        const ObjectIndex layout = it->second;
        const ObjectIndex index = NewObject(ObjectKind::Class, record, id, inlineRecord, at);
        Object& object = graph_.at(index);
        const Object& source = graph_.at(layout);
        object.metadataId = metadataId;
        object.typeName = source.typeName;
        object.library = source.library;
        object.members.reserve(source.members.size());
        for (const auto& member : source.members) object.members.push_back({member.name, member.type, Null{}});
        ReadMemberValues(index, depth);
        return index;
      }
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        const std::int32_t id = I32("a class record");
        std::string typeName = LengthPrefixed(limits_.maxNameBytes, "a class name");
        if (!IsWellFormedTypeName(typeName)) Fail(at, "malformed class name");
        const std::size_t countAt = pos_;
        const std::int32_t count = Count("member count");
        // Each member takes at least a name byte and a type byte.
        if (static_cast<std::size_t>(count) > Left() / 2) Fail(countAt, "more members than the stream can hold");
        std::vector<Member> members(static_cast<std::size_t>(count));
        std::unordered_set<std::string_view> names;
        for (auto& member : members) {
          const std::size_t nameAt = pos_;
          member.name = LengthPrefixed(limits_.maxNameBytes, "a member name");
          if (!names.insert(member.name).second) Fail(nameAt, "member \"" + member.name + "\" appears twice");
        }
        for (auto& member : members) member.type.type = ReadBinaryType();
        for (auto& member : members) ReadAdditionalInfo(member.type);
        std::string library;
        if (record == RecordType::ClassWithMembersAndTypes) {
          const std::size_t libAt = pos_;
          library = LibraryName(I32("a class record"), libAt);
        }
        const ObjectIndex index = NewObject(ObjectKind::Class, record, id, inlineRecord, at);
        Object& object = graph_.at(index);
        object.typeName = std::move(typeName);
        object.library = std::move(library);
        object.members = std::move(members);
        ReadMemberValues(index, depth);
        return index;
      }
      case RecordType::BinaryObjectString: {
        const std::int32_t id = I32("a string record");
        std::string text = LengthPrefixed(limits_.maxStringBytes, "a string");
        const ObjectIndex index = NewObject(ObjectKind::String, record, id, inlineRecord, at);
        graph_.at(index).text = std::move(text);
        return index;
      }
      case RecordType::ArraySinglePrimitive: return ReadPrimitiveArray(inlineRecord, at);
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        const std::int32_t id = I32("an array record");
        const std::int32_t length = Count("array length");
        const ObjectIndex index = NewObject(ObjectKind::RecordArray, record, id, inlineRecord, at);
        Object& array = graph_.at(index);
        array.lengths = {length};
        array.itemType = record == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
        ReadItems(index, static_cast<std::uint64_t>(length), depth, at);
        return index;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(depth, inlineRecord, at);
      default: Fail(at, std::string(RecordTypeName(record)) + " is not an object record");
    }
  }

  void ReadMemberValues(ObjectIndex index, int depth) {
    const std::size_t count = graph_.at(index).members.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The member vector is not touched while the slot is read, but nested records may grow the
      // object vector, so the object is looked up again afterwards.
      const MemberType type = graph_.at(index).members[i].type;
      Slot slot = ReadSlot(type, depth, false);
      graph_.at(index).members[i].value = std::move(slot.value);
      NoteReference(slot, index, static_cast<std::uint32_t>(i), false, type.type);
    }
  }

  ObjectIndex ReadPrimitiveArray(bool inlineRecord, std::size_t at) {
    const std::int32_t id = I32("an array record");
    const std::size_t lengthAt = pos_;
    const auto length = static_cast<std::size_t>(Count("array length"));
    const PrimitiveType type = ReadPrimitiveType();
    const ObjectIndex index = NewObject(ObjectKind::PrimitiveArray, RecordType::ArraySinglePrimitive, id, inlineRecord, at);
    Object& array = graph_.at(index);
    array.itemPrimitive = type;
    if (auto size = FixedSize(type)) {
      if (length > Left() / *size) Fail(lengthAt, "the array is longer than the stream");
      const std::size_t bytes = length * *size;
      array.raw.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                       data_.begin() + static_cast<std::ptrdiff_t>(pos_ + bytes));
      if (type == PrimitiveType::DateTime) {
        for (std::size_t i = 0; i < length; ++i) {
          if (std::get<DateTime>(array.PrimitiveAt(i)).raw % (1ull << 62) > kMaxDateTimeTicks) {
            Fail(pos_ + i * 8, "DateTime out of range");
          }
        }
      }
      pos_ += bytes;
    } else {
      if (length > Left()) Fail(lengthAt, "the array is longer than the stream");
      array.values.reserve(length);
      for (std::size_t i = 0; i < length; ++i) {
        PrimitiveValue value = ReadPrimitive(type);
        graph_.at(index).values.push_back(std::move(value));
      }
    }
    return index;
  }

  ObjectIndex ReadBinaryArray(int depth, bool inlineRecord, std::size_t at) {
    const std::int32_t id = I32("an array record");
    const std::size_t typeAt = pos_;
    const std::uint8_t arrayType = U8("an array record");
    if (arrayType >= 3 && arrayType <= 5) Fail(typeAt, "arrays with lower bounds are not supported");
    if (arrayType > 5) Fail(typeAt, "invalid array type " + std::to_string(arrayType));
    const std::size_t rankAt = pos_;
    const std::int32_t rank = I32("an array record");
    const bool rectangular = arrayType == static_cast<std::uint8_t>(BinaryArrayType::Rectangular);
    if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) Fail(rankAt, "invalid array rank");
    std::vector<std::int32_t> lengths;
    std::uint64_t slots = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::size_t lengthAt = pos_;
      const std::int32_t length = Count("array length");
      lengths.push_back(length);
      slots *= static_cast<std::uint64_t>(length);
      if (slots > kMaxArrayLength) Fail(lengthAt, "the array is too large");
    }
    MemberType itemType;
    itemType.type = ReadBinaryType();
    ReadAdditionalInfo(itemType);
    const ObjectIndex index = NewObject(ObjectKind::RecordArray, RecordType::BinaryArray, id, inlineRecord, at);
    Object& array = graph_.at(index);
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    array.lengths = std::move(lengths);
    array.itemType = itemType;
    ReadItems(index, slots, depth, at);
    return index;
  }

  void ReadItems(ObjectIndex index, std::uint64_t slots, int depth, std::size_t at) {
    const MemberType type = graph_.at(index).itemType;
    if (type.type == BinaryType::Primitive) {
      if (slots > Left()) Fail(at, "the array is longer than the stream");
    } else {
      if (slots > slotBudget_) Fail(at, "the array declares more slots than the stream can fill");
      slotBudget_ -= slots;
    }
    graph_.at(index).items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(slots, Left())));
    std::uint64_t filled = 0;
    while (filled < slots) {
      const std::size_t slotAt = pos_;
      Slot slot = ReadSlot(type, depth, true);
      auto& items = graph_.at(index).items;
      if (slot.nullRun) {
        if (slot.nullRun > slots - filled) Fail(slotAt, "a null run overruns the array");
        items.insert(items.end(), slot.nullRun, Value{Null{}});
        filled += slot.nullRun;
        continue;
      }
      items.push_back(std::move(slot.value));
      NoteReference(slot, index, static_cast<std::uint32_t>(filled), true, type.type);
      ++filled;
    }
  }

  void Resolve() {
    for (const auto& ref : pending_) {
      auto it = byId_.find(ref.id);
      if (it == byId_.end()) Fail(ref.offset, "reference to object " + std::to_string(ref.id) + ", which is not in the stream");
      if (!TargetFits(ref.type, graph_.at(it->second))) {
        Fail(ref.offset, "reference to object " + std::to_string(ref.id) + ", which is not a " + BinaryTypeName(ref.type));
      }
      Object& holder = graph_.at(ref.holder);
      Value& slot = ref.item ? holder.items[ref.position] : holder.members[ref.position].value;
      slot = Link{it->second};
    }
    auto root = byId_.find(graph_.rootId);
    if (root == byId_.end()) Fail(1, "the root object is not in the stream");
    graph_.root = root->second;
  }

  struct Pending {
    ObjectIndex holder;
    std::uint32_t position;
    bool item;
    std::int32_t id;
    BinaryType type;
    std::size_t offset;
  };

  std::span<const std::uint8_t> data_;
  const ReadLimits& limits_;
  std::size_t pos_ = 0;
  std::uint64_t slotBudget_;
  Graph graph_;
  std::unordered_set<std::int32_t, SeededHash> usedIds_;
  std::unordered_map<std::int32_t, ObjectIndex, SeededHash> byId_;
  std::unordered_map<std::int32_t, std::string, SeededHash> libraries_;
  std::vector<Pending> pending_;
};

}  // namespace

bool IsWellFormedTypeName(std::string_view name) {
  if (name.empty()) return false;
  int depth = 0;
  for (char c : name) {
    if (c == '[') {
      if (++depth > kMaxRank) return false;
    } else if (c == ']') {
      if (--depth < 0) return false;
    } else if (c == ',' && depth == 0) {
      return false;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      return false;
    }
  }
  return depth == 0;
}

ReadResult ReadStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  try {
    result.graph = StreamReader(bytes, limits).Run();
  } catch (const StreamError& e) {
    result.error = "at byte " + std::to_string(e.offset) + ": " + e.message;
  } catch (const std::bad_alloc&) {
    result.error = "out of memory";
  } catch (const std::length_error&) {
    result.error = "out of memory";
  }
  return result;
}

}  // namespace game::nrbf
