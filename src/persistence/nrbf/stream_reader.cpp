#include "persistence/nrbf/stream_reader.h"

// What reading costs in memory
// ----------------------------
// A save stream may come from anywhere, and a few bytes of it can declare millions of slots, so
// the graph costs memory in proportion to the bytes actually read, never to what they declare.
// Bound: reading a stream of N bytes takes at most 12 N bytes besides the stream itself, plus a
// few KiB, whatever the bytes are. Why it holds, per byte of the stream:
//  - an object is one 32-byte entry in a deque (which never copies its entries to grow, and
//    spends 3% on its own blocks), and the smallest object record, an empty string, takes
//    6 bytes: at most 5.5 bytes a byte;
//  - the id table keeps a 4-byte slot per positive id and per negative id of a class record,
//    filled at most 3/4 before it doubles: at most 10.7 bytes an id, 16 while it doubles (the
//    old and the new table at once), for a record of 6 bytes or more: at most 2.7 bytes a byte;
//  - names, strings, primitives, member values and array items are kept in byte blocks that are
//    never copied, in the stream's own encoding: a null takes 1 byte, a run of nulls 2 or 5
//    whatever its count, a primitive the bytes it had; a record in place becomes a 5-byte link
//    (the record took 6 or more), a 5-byte reference a 9-byte one (it keeps its offset for the
//    message), a class layout 3 bytes more than the 11 or more of its record: at most 1.8 bytes
//    a byte, and less than 1/16 of a block is ever left unused;
//  - the values of the records not yet ended wait in one scratch buffer, at most 1.8 bytes a
//    byte of them; it grows by doubling and keeps its size, so it holds at most 3.6 bytes a byte
//    of the records that filled it most, and 5.4 while it regrows or while an ended record's
//    values are copied out of it;
//  - while a class record's member names are checked for repeats, 4 bytes a member (2 bytes or
//    more each);
//  - a library is a 16-byte entry in a deque and a table slot, for a record of 7 bytes or more.
// Each byte belongs to one record, so the worst stream is one large array of small objects in
// place, each with an id of its own: 5.5 for the entries, 1.8 for their ids (2.7 while the table
// doubles) and 2.5 for the array's links while the scratch buffer regrows (1.7 otherwise), under
// 10 bytes a byte. A declared length costs nothing before its slots arrive (a primitive array is
// checked against the bytes left first), and a run of nulls costs the same whatever its count.
// Record arrays may declare at most one slot per byte of the stream plus `extraArraySlots`, which
// bounds the time of everything that walks the slots one by one (the JSON dump, the game's
// reader). The JSON dump writes its text as it goes, through a 64 KiB buffer. The game's reader
// (BinaryFormatter) adds the record it makes; on the costliest save files measured (maps of
// thousands of empty entries) reading and decoding take under 8 N bytes, so a 4 MiB save needs
// less than 40 MiB with the file itself. tests/persistence/nrbf_memory_test.cpp holds all of
// this to 16 N, and a save of the game to 64 MB at 4 MiB.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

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
bool TargetFits(BinaryType type, ObjectKind kind, RecordType record) {
  switch (type) {
    case BinaryType::String: return kind == ObjectKind::String;
    case BinaryType::PrimitiveArray: return kind == ObjectKind::PrimitiveArray;
    case BinaryType::StringArray: return kind == ObjectKind::RecordArray && record == RecordType::ArraySingleString;
    case BinaryType::ObjectArray: return kind == ObjectKind::RecordArray && record == RecordType::ArraySingleObject;
    case BinaryType::Class: return kind == ObjectKind::Class || kind == ObjectKind::RecordArray;
    case BinaryType::SystemClass:
      return kind == ObjectKind::Class || kind == ObjectKind::RecordArray || kind == ObjectKind::String;
    case BinaryType::Object: return true;
    case BinaryType::Primitive: return false;
  }
  return false;
}

// How the reader names a primitive in its messages.
const char* PrimitiveWhat(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "a Boolean";
    case PrimitiveType::Byte: return "a Byte";
    case PrimitiveType::SByte: return "an SByte";
    case PrimitiveType::Char: return "a char";
    case PrimitiveType::Decimal: return "a Decimal";
    case PrimitiveType::Double: return "a Double";
    case PrimitiveType::Single: return "a Single";
    case PrimitiveType::Int16: return "an Int16";
    case PrimitiveType::UInt16: return "a UInt16";
    case PrimitiveType::Int32: return "an Int32";
    case PrimitiveType::UInt32: return "a UInt32";
    case PrimitiveType::Int64: return "an Int64";
    case PrimitiveType::UInt64: return "a UInt64";
    case PrimitiveType::TimeSpan: return "a TimeSpan";
    case PrimitiveType::DateTime: return "a DateTime";
  }
  return "a primitive";
}

std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Moves past a type's extra information in a stored layout or shape.
void SkipInfo(BinaryType type, const std::uint8_t*& p) {
  switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: ++p; break;
    case BinaryType::SystemClass:
    case BinaryType::Class: {
      std::uint32_t length = 0;
      for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      p += length;
      if (type == BinaryType::Class) p += 4;
      break;
    }
    default: break;
  }
}

}  // namespace

// Outside the unnamed namespace: the read graph lets it, and only it, fill the graph's storage.
class StreamReader {
 public:
  StreamReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : data_(bytes), limits_(limits), slotBudget_(bytes.size() + limits.extraArraySlots) {}

  ReadGraph Run() {
    // Offsets are kept in 32 bits.
    if (data_.size() > std::numeric_limits<std::uint32_t>::max()) Fail(0, "the stream is larger than 4 GiB");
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
  using Entry = ReadGraph::Entry;
  static constexpr std::uint32_t kLibraryBit = 1u << 31;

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

  // A LengthPrefixedString, checked and left in the stream.
  std::string_view LengthPrefixed(std::size_t max, const char* what) {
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
    const std::string_view text(reinterpret_cast<const char*>(data_.data() + pos_), length);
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

  // --- Ids: an open-addressing table of entry indices, the ids read back from the entries ---

  std::int32_t IdOf(std::uint32_t slot) const {
    return (slot & kLibraryBit) ? graph_.libraries_[(slot & ~kLibraryBit) - 1].id : graph_.objects_[slot - 1].id;
  }

  // The slot that holds `id`, or the empty slot where it would go.
  std::uint32_t& Slot(std::int32_t id) {
    if (ids_.empty()) Rehash(64);
    for (std::size_t i = SeededHash{}(id) & (ids_.size() - 1);; i = (i + 1) & (ids_.size() - 1)) {
      std::uint32_t& slot = ids_[i];
      if (slot == 0 || IdOf(slot) == id) return slot;
    }
  }
  std::uint32_t Find(std::int32_t id) { return Slot(id); }
  void Put(std::int32_t id, std::uint32_t value) {
    std::uint32_t& slot = Slot(id);
    const bool added = slot == 0;
    slot = value;
    if (added && ++usedIds_ * 4 > ids_.size() * 3) Rehash(ids_.size() * 2);
  }
  void Rehash(std::size_t size) {
    std::vector<std::uint32_t> old = std::exchange(ids_, std::vector<std::uint32_t>(size, 0));
    for (std::uint32_t value : old) {
      if (!value) continue;
      std::size_t i = SeededHash{}(IdOf(value)) & (size - 1);
      while (ids_[i]) i = (i + 1) & (size - 1);
      ids_[i] = value;
    }
  }

  void CheckNewId(std::int32_t id, std::size_t at) {
    if (id == 0) Fail(at, "object id 0");
    if (id > 0 && Find(id) != 0) Fail(at, "object id " + std::to_string(id) + " is used twice");
  }

  void ReadLibrary() {
    const std::size_t at = pos_;
    const std::int32_t id = I32("a library record");
    if (id < 0) Fail(at, "negative library id");
    CheckNewId(id, at);
    const std::string_view name = LengthPrefixed(limits_.maxNameBytes, "a library name");
    if (name.empty()) Fail(at, "empty library name");
    const auto* copy = reinterpret_cast<const char*>(graph_.arena_.Copy(AsBytes(name)));
    graph_.libraries_.push_back({id, static_cast<std::uint32_t>(name.size()), copy});
    Put(id, static_cast<std::uint32_t>(graph_.libraries_.size()) | kLibraryBit);
  }

  // The index of library `id`, which must be declared already.
  std::uint32_t LibraryIndex(std::int32_t id, std::size_t at) {
    const std::uint32_t slot = id > 0 ? Find(id) : 0;
    if (!(slot & kLibraryBit)) Fail(at, "library " + std::to_string(id) + " is not declared before its use");
    return (slot & ~kLibraryBit) - 1;
  }

  ObjectIndex NewObject(ObjectKind kind, RecordType record, std::int32_t id, bool inlineRecord, std::size_t at) {
    CheckNewId(id, at);
    Entry entry;
    entry.kind = kind;
    entry.record = record;
    entry.id = id;
    entry.inlineRecord = inlineRecord;
    graph_.objects_.push_back(entry);
    const auto index = static_cast<ObjectIndex>(graph_.objects_.size() - 1);
    if (id > 0 || kind == ObjectKind::Class) {
      Put(id, index + 1);  // a repeated negative id: the last one wins
    } else if (std::uint32_t& slot = Slot(id); slot != 0) {
      slot = index + 1;  // hides an earlier class record of the same negative id
    }
    return index;
  }

  // --- The scratch buffer: values of the records being read ---

  static std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  void Put8(std::uint8_t v) { scratch_.push_back(v); }
  void Put32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) scratch_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Patch32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) scratch_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void PutInput(std::size_t from, std::size_t to) {
    scratch_.insert(scratch_.end(), data_.begin() + static_cast<std::ptrdiff_t>(from),
                    data_.begin() + static_cast<std::ptrdiff_t>(to));
  }
  void PutName(std::string_view name) {
    auto n = static_cast<std::uint32_t>(name.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      Put8(b);
    } while (n);
    scratch_.insert(scratch_.end(), name.begin(), name.end());
  }
  // Moves what was put since `mark` to the graph's blocks.
  std::uint8_t* Keep(std::size_t mark, std::uint32_t* size = nullptr) {
    const std::span<const std::uint8_t> bytes(scratch_.data() + mark, scratch_.size() - mark);
    std::uint8_t* kept = graph_.arena_.Copy(bytes);
    if (size) *size = static_cast<std::uint32_t>(bytes.size());
    scratch_.resize(mark);
    return kept;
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

  // A type's extra information, put to the scratch buffer; the primitive type where there is one.
  PrimitiveType ReadAdditionalInfo(BinaryType type) {
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        const PrimitiveType primitive = ReadPrimitiveType();
        Put8(static_cast<std::uint8_t>(primitive));
        return primitive;
      }
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        const std::size_t nameAt = pos_;
        const std::string_view name = LengthPrefixed(limits_.maxNameBytes, "a class name");
        if (!IsWellFormedTypeName(name)) Fail(nameAt, "malformed class name");
        PutName(name);
        if (type == BinaryType::Class) {
          const std::size_t at = pos_;
          Put32(LibraryIndex(I32("a class type"), at));
        }
        break;
      }
      default: break;
    }
    return PrimitiveType::Int32;
  }

  void ReadChar() {
    const std::size_t at = pos_;
    const std::uint8_t c = U8("a char");
    std::uint32_t cp;
    if (c < 0x80) {
      return;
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
  }

  // Checks one primitive and moves past it; its bytes stay in the stream for the caller to keep.
  void CheckPrimitive(PrimitiveType type) {
    const std::size_t at = pos_;
    switch (type) {
      case PrimitiveType::Char: ReadChar(); return;
      case PrimitiveType::Decimal:
        if (!ValidDecimalText(LengthPrefixed(64, "a Decimal"))) Fail(at, "invalid Decimal text");
        return;
      case PrimitiveType::DateTime:
        if ((Unsigned<std::uint64_t>("a DateTime") & 0x3FFFFFFFFFFFFFFFull) > kMaxDateTimeTicks) {
          Fail(at, "DateTime out of range");
        }
        return;
      default: {
        const std::size_t size = *FixedSize(type);
        Need(size, PrimitiveWhat(type));
        pos_ += size;
        return;
      }
    }
  }

  // Reads one member value or array item declared as `type` into the scratch buffer; returns how
  // many slots it fills (a run of nulls fills several).
  std::uint32_t ReadSlot(BinaryType type, PrimitiveType primitive, int depth, bool inArray) {
    if (type == BinaryType::Primitive) {
      const std::size_t start = pos_;
      CheckPrimitive(primitive);
      PutInput(start, pos_);
      return 1;
    }
    for (;;) {
      const std::size_t at = pos_;
      const RecordType record = ReadRecordType();
      if (record == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      if (inArray && (record == RecordType::ObjectNullMultiple256 || record == RecordType::ObjectNullMultiple)) {
        if (record == RecordType::ObjectNullMultiple256) {
          const std::uint8_t run = U8("a null run");
          if (run < 1) Fail(at, "a null run must cover at least one slot");
          Put8(ReadGraph::kNullRun256);
          Put8(run);
          return run;
        }
        const std::int32_t run = I32("a null run");
        if (run < 1) Fail(at, "a null run must cover at least one slot");
        Put8(ReadGraph::kNullRun);
        Put32(static_cast<std::uint32_t>(run));
        return static_cast<std::uint32_t>(run);
      }
      if (!Allowed(type, record)) {
        Fail(at, std::string(RecordTypeName(record)) + " where a " + BinaryTypeName(type) + " value belongs");
      }
      switch (record) {
        case RecordType::ObjectNull: Put8(ReadGraph::kNull); return 1;
        case RecordType::MemberReference: {
          const std::int32_t id = I32("a reference");
          if (id <= 0) Fail(at, "a reference must name a positive object id");
          Put8(ReadGraph::kPending);
          Put32(static_cast<std::uint32_t>(id));
          Put32(static_cast<std::uint32_t>(at));
          return 1;
        }
        case RecordType::MemberPrimitiveTyped: {
          const PrimitiveType boxed = ReadPrimitiveType();
          const std::size_t start = pos_;
          CheckPrimitive(boxed);
          Put8(ReadGraph::kBoxed);
          Put8(static_cast<std::uint8_t>(boxed));
          PutInput(start, pos_);
          return 1;
        }
        default: {
          if (depth + 1 > limits_.maxDepth) Fail(at, "records nest too deeply");
          const ObjectIndex index = ReadObjectRecord(record, depth + 1, true);
          Put8(ReadGraph::kInPlace);
          Put32(index);
          return 1;
        }
      }
    }
  }

  ObjectIndex ReadObjectRecord(RecordType record, int depth, bool inlineRecord) {
    const std::size_t at = pos_ - 1;
    switch (record) {
      case RecordType::ClassWithId: {
        const std::int32_t id = I32("a class record");
        const std::size_t metaAt = pos_;
        const std::int32_t metadataId = I32("a class record");
        const std::uint32_t slot = metadataId == 0 ? 0 : Find(metadataId);
        if (slot == 0 || (slot & kLibraryBit) || graph_.objects_[slot - 1].kind != ObjectKind::Class) {
          Fail(metaAt, "ClassWithId names no earlier class record");
        }
        const std::uint8_t* layout = graph_.objects_[slot - 1].shape;
        const ObjectIndex index = NewObject(ObjectKind::Class, record, id, inlineRecord, at);
        graph_.objects_[index].number = metadataId;
        graph_.objects_[index].shape = layout;
        ReadMemberValues(index, depth);
        return index;
      }
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        const std::int32_t id = I32("a class record");
        const std::uint8_t* layout = ReadLayout(record, at);
        const ObjectIndex index = NewObject(ObjectKind::Class, record, id, inlineRecord, at);
        graph_.objects_[index].shape = layout;
        ReadMemberValues(index, depth);
        return index;
      }
      case RecordType::BinaryObjectString: {
        const std::int32_t id = I32("a string record");
        const std::string_view text = LengthPrefixed(limits_.maxStringBytes, "a string");
        const ObjectIndex index = NewObject(ObjectKind::String, record, id, inlineRecord, at);
        graph_.objects_[index].data = graph_.arena_.Copy(AsBytes(text));
        graph_.objects_[index].size = static_cast<std::uint32_t>(text.size());
        return index;
      }
      case RecordType::ArraySinglePrimitive: return ReadPrimitiveArray(inlineRecord, at);
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        const std::int32_t id = I32("an array record");
        const std::int32_t length = Count("array length");
        const ObjectIndex index = NewObject(ObjectKind::RecordArray, record, id, inlineRecord, at);
        const std::size_t mark = scratch_.size();
        Put8(static_cast<std::uint8_t>(BinaryArrayType::Single));
        Put8(1);
        Put32(static_cast<std::uint32_t>(length));
        const BinaryType type = record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        Put8(static_cast<std::uint8_t>(type));
        graph_.objects_[index].shape = Keep(mark);
        ReadItems(index, static_cast<std::uint64_t>(length), type, PrimitiveType::Int32, depth, at);
        return index;
      }
      case RecordType::BinaryArray: return ReadBinaryArray(depth, inlineRecord, at);
      default: Fail(at, std::string(RecordTypeName(record)) + " is not an object record");
    }
  }

  // The member names and types of a class record, kept in the graph's blocks.
  const std::uint8_t* ReadLayout(RecordType record, std::size_t at) {
    const std::string_view typeName = LengthPrefixed(limits_.maxNameBytes, "a class name");
    if (!IsWellFormedTypeName(typeName)) Fail(at, "malformed class name");
    const std::size_t countAt = pos_;
    const std::int32_t count = Count("member count");
    // Each member takes at least a name byte and a type byte.
    if (static_cast<std::size_t>(count) > Left() / 2) Fail(countAt, "more members than the stream can hold");
    const std::size_t mark = scratch_.size();
    Put32(static_cast<std::uint32_t>(count));
    Put32(ReadGraph::kNoLibrary);
    Put32(0);  // where the member types start, below
    PutName(typeName);
    ReadMemberNames(static_cast<std::size_t>(count));
    const std::size_t typesAt = scratch_.size();
    Patch32(mark + 8, static_cast<std::uint32_t>(typesAt - mark));
    for (std::int32_t i = 0; i < count; ++i) Put8(static_cast<std::uint8_t>(ReadBinaryType()));
    for (std::int32_t i = 0; i < count; ++i) {
      ReadAdditionalInfo(static_cast<BinaryType>(scratch_[typesAt + static_cast<std::size_t>(i)]));
    }
    if (record == RecordType::ClassWithMembersAndTypes) {
      const std::size_t libAt = pos_;
      Patch32(mark + 4, LibraryIndex(I32("a class record"), libAt));
    }
    return Keep(mark);
  }

  void ReadMemberNames(std::size_t count) {
    auto nameAt = [this](std::uint32_t offset) {
      std::size_t p = offset;
      std::uint32_t length = 0;
      for (int shift = 0;; shift += 7) {
        const std::uint8_t b = data_[p++];
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      return std::string_view(reinterpret_cast<const char*>(data_.data() + p), length);
    };
    auto repeated = [&](std::uint32_t offset) {
      Fail(offset, "member \"" + std::string(nameAt(offset)) + "\" appears twice");
    };
    // Few members are compared with each other as they come; many are sorted by name.
    constexpr std::size_t kCompareAll = 32;
    std::vector<std::uint32_t> offsets;
    std::uint32_t few[kCompareAll];
    if (count > kCompareAll) offsets.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto offset = static_cast<std::uint32_t>(pos_);
      PutName(LengthPrefixed(limits_.maxNameBytes, "a member name"));
      if (count > kCompareAll) {
        offsets.push_back(offset);
        continue;
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (nameAt(few[j]) == nameAt(offset)) repeated(offset);
      }
      few[i] = offset;
    }
    if (count <= kCompareAll) return;
    std::sort(offsets.begin(), offsets.end(), [&](std::uint32_t a, std::uint32_t b) {
      const auto na = nameAt(a), nb = nameAt(b);
      return na != nb ? na < nb : a < b;
    });
    // The first repeat in the stream is the one reported.
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t i = 1; i < offsets.size(); ++i) {
      // Within a run of equal names the second is the first repeat.
      const bool repeat = nameAt(offsets[i]) == nameAt(offsets[i - 1]);
      const bool secondOfRun = i < 2 || nameAt(offsets[i - 2]) != nameAt(offsets[i - 1]);
      if (repeat && secondOfRun) first = std::min(first, offsets[i]);
    }
    if (first != std::numeric_limits<std::uint32_t>::max()) repeated(first);
  }

  void ReadMemberValues(ObjectIndex index, int depth) {
    const std::uint8_t* layout = graph_.objects_[index].shape;
    const std::uint32_t count = LoadU32(layout);
    const std::uint8_t* types = layout + LoadU32(layout + 8);
    const std::uint8_t* infos = types + count;
    const std::size_t mark = scratch_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto type = static_cast<BinaryType>(types[i]);
      const auto primitive = type == BinaryType::Primitive ? static_cast<PrimitiveType>(*infos) : PrimitiveType::Int32;
      SkipInfo(type, infos);
      ReadSlot(type, primitive, depth, false);
    }
    Entry& object = graph_.objects_[index];
    object.data = Keep(mark, &object.size);
  }

  // Fixed-size primitives straight from the stream to the graph's blocks.
  void KeepFixedPrimitives(ObjectIndex index, PrimitiveType type, std::size_t count) {
    const std::size_t size = *FixedSize(type);
    const std::size_t bytes = count * size;
    if (bytes > Left()) Fail(pos_ + Left() / size * size, std::string("the stream ends inside ") + PrimitiveWhat(type));
    const std::span<const std::uint8_t> items = data_.subspan(pos_, bytes);
    if (type == PrimitiveType::DateTime) {
      for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t raw = 0;
        for (int b = 0; b < 8; ++b) raw |= static_cast<std::uint64_t>(items[i * 8 + static_cast<std::size_t>(b)]) << (8 * b);
        if ((raw & 0x3FFFFFFFFFFFFFFFull) > kMaxDateTimeTicks) Fail(pos_ + i * 8, "DateTime out of range");
      }
    }
    Entry& object = graph_.objects_[index];
    object.data = graph_.arena_.Copy(items);
    object.size = static_cast<std::uint32_t>(bytes);
    pos_ += bytes;
  }

  ObjectIndex ReadPrimitiveArray(bool inlineRecord, std::size_t at) {
    const std::int32_t id = I32("an array record");
    const std::size_t lengthAt = pos_;
    const auto length = static_cast<std::size_t>(Count("array length"));
    const PrimitiveType type = ReadPrimitiveType();
    const ObjectIndex index = NewObject(ObjectKind::PrimitiveArray, RecordType::ArraySinglePrimitive, id, inlineRecord, at);
    graph_.objects_[index].itemPrimitive = type;
    graph_.objects_[index].number = static_cast<std::int32_t>(length);
    if (auto size = FixedSize(type)) {
      if (length > Left() / *size) Fail(lengthAt, "the array is longer than the stream");
      KeepFixedPrimitives(index, type, length);
    } else {
      if (length > Left()) Fail(lengthAt, "the array is longer than the stream");
      const std::size_t start = pos_;
      for (std::size_t i = 0; i < length; ++i) CheckPrimitive(type);
      Entry& object = graph_.objects_[index];
      object.data = graph_.arena_.Copy(data_.subspan(start, pos_ - start));
      object.size = static_cast<std::uint32_t>(pos_ - start);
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
    const std::size_t mark = scratch_.size();
    Put8(arrayType);
    Put8(static_cast<std::uint8_t>(rank));
    std::uint64_t slots = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::size_t lengthAt = pos_;
      const std::int32_t length = Count("array length");
      Put32(static_cast<std::uint32_t>(length));
      slots *= static_cast<std::uint64_t>(length);
      if (slots > kMaxArrayLength) Fail(lengthAt, "the array is too large");
    }
    const BinaryType itemType = ReadBinaryType();
    Put8(static_cast<std::uint8_t>(itemType));
    const PrimitiveType primitive = ReadAdditionalInfo(itemType);
    const ObjectIndex index = NewObject(ObjectKind::RecordArray, RecordType::BinaryArray, id, inlineRecord, at);
    graph_.objects_[index].shape = Keep(mark);
    ReadItems(index, slots, itemType, primitive, depth, at);
    return index;
  }

  void ReadItems(ObjectIndex index, std::uint64_t slots, BinaryType type, PrimitiveType primitive, int depth,
                 std::size_t at) {
    if (type == BinaryType::Primitive) {
      if (slots > Left()) Fail(at, "the array is longer than the stream");
      if (FixedSize(primitive)) return KeepFixedPrimitives(index, primitive, static_cast<std::size_t>(slots));
    } else {
      if (slots > slotBudget_) Fail(at, "the array declares more slots than the stream can fill");
      slotBudget_ -= slots;
    }
    const std::size_t mark = scratch_.size();
    std::uint64_t filled = 0;
    while (filled < slots) {
      const std::size_t slotAt = pos_;
      const std::uint32_t run = ReadSlot(type, primitive, depth, true);
      if (run > slots - filled) Fail(slotAt, "a null run overruns the array");
      filled += run;
    }
    Entry& array = graph_.objects_[index];
    array.data = Keep(mark, &array.size);
  }

  // References may point forward, so they are settled after the end record; the first bad one in
  // the stream is the one reported.
  void Resolve() {
    std::size_t failedAt = std::numeric_limits<std::size_t>::max();
    std::string failure;
    graph_.ResolvePending([&](std::int32_t id, BinaryType type, std::uint32_t offset) -> ObjectIndex {
      const std::uint32_t slot = Find(id);
      std::string problem;
      if (slot == 0 || (slot & kLibraryBit)) {
        problem = "reference to object " + std::to_string(id) + ", which is not in the stream";
      } else if (const Entry& target = graph_.objects_[slot - 1]; !TargetFits(type, target.kind, target.record)) {
        problem = "reference to object " + std::to_string(id) + ", which is not a " + BinaryTypeName(type);
      } else {
        return slot - 1;
      }
      if (offset < failedAt) {
        failedAt = offset;
        failure = std::move(problem);
      }
      return 0;
    });
    if (!failure.empty()) Fail(failedAt, failure);
    const std::uint32_t root = Find(graph_.rootId);
    if (root == 0 || (root & kLibraryBit)) Fail(1, "the root object is not in the stream");
    graph_.root = root - 1;
  }

  std::span<const std::uint8_t> data_;
  const ReadLimits& limits_;
  std::size_t pos_ = 0;
  std::uint64_t slotBudget_;
  ReadGraph graph_;
  std::vector<std::uint32_t> ids_;  // 0 for a free slot, else entry index + 1 (kLibraryBit: a library)
  std::size_t usedIds_ = 0;
  std::vector<std::uint8_t> scratch_;
};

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
