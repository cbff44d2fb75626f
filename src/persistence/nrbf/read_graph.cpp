/*
 * Decodes the compact bytes in which a read graph keeps its objects. The Take functions read one
 * item and move the pointer past it, the Skip functions only move it, and the cursors and
 * ObjectView are built on them. An object's shape says how its data is to be read, so the two are
 * walked in step. ResolvePending rewrites unresolved references in place and must have run before
 * values are read through a cursor, because TakeSlot does not decode a pending tag. Names and
 * texts are views into the graph's own bytes.
 */
#include "persistence/nrbf/read_graph.h"

#include <algorithm>
#include <bit>

namespace game::nrbf {
namespace {

// Everything decoded here was checked by the reader when it stored it.

std::uint16_t Load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Little-endian and put together byte by byte, because values lie at any offset in the data and
// need not be aligned.
std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t Load64(const std::uint8_t* p) { return Load32(p) | static_cast<std::uint64_t>(Load32(p + 4)) << 32; }

// Seven bits per byte, lowest first; a set high bit means another byte follows. AC 02 gives 0x2C +
// (2 << 7) = 300.
std::uint32_t TakeLength(const std::uint8_t*& p) {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t b = *p++;
    length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return length;
  }
}

// The view points at the stored bytes rather than at a copy, so it is valid only as long as they
// are.
std::string_view TakeName(const std::uint8_t*& p) {
  const std::uint32_t length = TakeLength(p);
  const std::string_view name(reinterpret_cast<const char*>(p), length);
  p += length;
  return name;
}

// A char is one UTF-16 unit, so its encoding is never longer than three bytes.
std::size_t CharBytes(std::uint8_t lead) { return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : 3; }

Char TakeChar(const std::uint8_t*& p) {
  const std::uint8_t c = p[0];
  std::uint32_t cp;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
  } else {
    cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  }
  p += CharBytes(c);
  return Char{static_cast<char16_t>(cp)};
}

PrimitiveValue TakePrimitive(PrimitiveType type, const std::uint8_t*& p) {
  // Most cases advance p before they read, so the start of the value is kept here. Char and
  // Decimal have no fixed size and let their own functions advance p.
  const std::uint8_t* at = p;
  switch (type) {
    case PrimitiveType::Boolean: p += 1; return *at != 0;
    case PrimitiveType::Byte: p += 1; return *at;
    case PrimitiveType::SByte: p += 1; return static_cast<std::int8_t>(*at);
    case PrimitiveType::Char: return TakeChar(p);
    case PrimitiveType::Decimal: return Decimal{std::string(TakeName(p))};
    case PrimitiveType::Int16: p += 2; return static_cast<std::int16_t>(Load16(at));
    case PrimitiveType::UInt16: p += 2; return Load16(at);
    case PrimitiveType::Int32: p += 4; return static_cast<std::int32_t>(Load32(at));
    case PrimitiveType::UInt32: p += 4; return Load32(at);
    case PrimitiveType::Single: p += 4; return std::bit_cast<float>(Load32(at));
    case PrimitiveType::Double: p += 8; return std::bit_cast<double>(Load64(at));
    case PrimitiveType::Int64: p += 8; return static_cast<std::int64_t>(Load64(at));
    case PrimitiveType::UInt64: p += 8; return Load64(at);
    case PrimitiveType::TimeSpan: p += 8; return TimeSpan{static_cast<std::int64_t>(Load64(at))};
    case PrimitiveType::DateTime: p += 8; return DateTime{Load64(at)};
  }
  return false;
}

// Has to move exactly as far as TakePrimitive does for the same type; otherwise everything after
// the value would be read from the wrong place.
void SkipPrimitive(PrimitiveType type, const std::uint8_t*& p) {
  if (auto size = FixedSize(type)) {
    p += *size;
  } else if (type == PrimitiveType::Char) {
    p += CharBytes(*p);
  } else {
    TakeName(p);
  }
}

// The extra type information after a binary type byte; `library` gets the class's library index.
MemberTypeView TakeInfo(BinaryType type, const std::uint8_t*& p, std::uint32_t& library) {
  MemberTypeView view;
  view.type = type;
  // Set for all types, so callers can pass it straight to LibraryName, which turns kNoLibrary into
  // an empty name.
  library = ReadGraph::kNoLibrary;
  switch (type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: view.primitive = static_cast<PrimitiveType>(*p++); break;
    case BinaryType::SystemClass: view.className = TakeName(p); break;
    case BinaryType::Class:
      view.className = TakeName(p);
      library = Load32(p);
      p += 4;
      break;
    default: break;
  }
  return view;
}

// One slot: a primitive as written when `primitive`, otherwise a tagged slot.
void TakeSlot(const std::uint8_t*& p, bool primitive, PrimitiveType type, Value& value, std::uint32_t& count,
              bool& reference) {
  // Only a run of nulls changes the count, and only a reference sets the flag.
  count = 1;
  reference = false;
  if (primitive) {
    value = TakePrimitive(type, p);
    return;
  }
  const std::uint8_t tag = *p++;
  switch (tag) {
    case ReadGraph::kBoxed: {
      const auto boxed = static_cast<PrimitiveType>(*p++);
      value = TakePrimitive(boxed, p);
      return;
    }
    case ReadGraph::kInPlace:
      value = Link{Load32(p)};
      p += 4;
      return;
    case ReadGraph::kReference:
      value = Link{Load32(p)};
      reference = true;
      // Skips the index and the stream offset behind it, which the value does not need.
      p += 8;
      return;
    case ReadGraph::kNullRun256: count = *p++; break;
    case ReadGraph::kNullRun:
      count = Load32(p);
      p += 4;
      break;
    default: break;  // kNull
  }
  // All null forms end up here; a single null keeps the count of 1, a run has set its own.
  value = Null{};
}

// Moves past one tagged slot; a pending reference is handed to `pending`.
template <class Pending>
void SkipSlot(std::uint8_t*& p, Pending&& pending) {
  // Advances over the same sizes as TakeSlot, and also knows the pending form, which exists until
  // ResolvePending has replaced it.
  const std::uint8_t tag = *p++;
  switch (tag) {
    case ReadGraph::kBoxed: {
      const auto boxed = static_cast<PrimitiveType>(*p++);
      // SkipPrimitive works on a pointer to const bytes, so a copy is moved and the distance
      // carried over to p.
      const std::uint8_t* q = p;
      SkipPrimitive(boxed, q);
      p += q - p;
      return;
    }
    case ReadGraph::kInPlace: p += 4; return;
    case ReadGraph::kNullRun256: p += 1; return;
    case ReadGraph::kNullRun: p += 4; return;
    case ReadGraph::kPending:
      // The tag has been passed already; stepping back one hands over the start of the slot, so
      // that the tag can be rewritten too.
      pending(p - 1);
      p += 8;
      return;
    case ReadGraph::kReference: p += 8; return;
    default: return;  // kNull
  }
}

}  // namespace

// --- Arena ---

std::uint8_t* ReadGraph::Arena::Allocate(std::size_t size) {
  if (size == 0) return nullptr;
  constexpr std::size_t kOwnBlock = 4096;
  constexpr std::size_t kMaxBlock = 64 * 1024;
  // A large request leaves next_ and left_ alone, so the shared block goes on filling up
  // afterwards.
  if (size >= kOwnBlock) {
    blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
    return blocks_.back().get();
  }
  if (size > left_) {
    // What is left of the block is given up: less than kOwnBlock of a block at least 16 times
    // that once the blocks have grown.
    const std::size_t block = std::max(blockSize_, size);
    // Shared blocks start at 1024 bytes and double up to 64 KiB. A request of 3000 bytes while the
    // size is still 1024 gets a block of exactly 3000.
    blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
    blockSize_ = std::min(blockSize_ * 2, kMaxBlock);
  }
  std::uint8_t* out = next_;
  next_ += size;
  left_ -= size;
  return out;
}

std::uint8_t* ReadGraph::Arena::Copy(std::span<const std::uint8_t> bytes) {
  std::uint8_t* out = Allocate(bytes.size());
  // An empty span yields null, as Allocate returns null for size 0.
  if (out) std::copy(bytes.begin(), bytes.end(), out);
  return out;
}

// Visits the slots of all classes and record arrays; strings and primitive arrays have none. A
// resolved reference is as long as a pending one, nine bytes, so it is patched where it lies and
// nothing moves.
void ReadGraph::ResolvePending(const std::function<ObjectIndex(std::int32_t, BinaryType, std::uint32_t)>& resolve) {
  auto patch = [&](BinaryType type) {
    return [&resolve, type](std::uint8_t* slot) {
      // The id follows the tag, and the stream offset follows the id.
      const ObjectIndex index = resolve(static_cast<std::int32_t>(Load32(slot + 1)), type, Load32(slot + 5));
      slot[0] = kReference;
      // Stored lowest byte first, as Load32 reads it: index 258 becomes 02 01 00 00. The stream
      // offset behind it stays as it was.
      for (int i = 0; i < 4; ++i) slot[1 + i] = static_cast<std::uint8_t>(index >> (8 * i));
    };
  };
  for (Entry& object : objects_) {
    std::uint8_t* p = object.data;
    std::uint8_t* const end = p + object.size;
    if (object.kind == ObjectKind::Class) {
      const std::uint32_t count = Load32(object.shape);
      // The layout stores the position of the type bytes relative to its own start; the extra type
      // information begins after one such byte per member.
      const std::uint8_t* types = object.shape + Load32(object.shape + 8);
      const std::uint8_t* infos = types + count;
      for (std::uint32_t i = 0; i < count; ++i) {
        const auto type = static_cast<BinaryType>(types[i]);
        std::uint32_t library;
        // Needed for each member, even where the view is not used, because it moves infos on to
        // the next member.
        const MemberTypeView view = TakeInfo(type, infos, library);
        if (type == BinaryType::Primitive) {
          const std::uint8_t* q = p;
          // A member declared Primitive has no tag, so its length comes from the declared type
          // alone.
          SkipPrimitive(view.primitive, q);
          p += q - p;
        } else {
          SkipSlot(p, patch(type));
        }
      }
    } else if (object.kind == ObjectKind::RecordArray) {
      // Past the array type, the rank and the lengths: with rank 2 the item type is at byte 10.
      const std::uint8_t* info = object.shape + 2 + 4 * object.shape[1];
      const auto type = static_cast<BinaryType>(*info);
      // Raw primitives have no tags and cannot hold references.
      if (type == BinaryType::Primitive) continue;
      while (p < end) SkipSlot(p, patch(type));
    }
  }
}

// --- Cursors ---

bool ItemCursor::Next() {
  // The end is found by position, not by counting items. A default-made cursor has two null
  // pointers and ends at once.
  if (p_ >= end_) return false;
  TakeSlot(p_, primitive_, primitiveType_, value_, count_, reference_);
  return true;
}

// Names, types, extra information and values are four parallel sequences; each call takes one
// entry from all of them, so none may be skipped.
bool MemberCursor::Next() {
  if (left_ == 0) return false;
  --left_;
  member_.name = TakeName(names_);
  const auto type = static_cast<BinaryType>(*types_++);
  std::uint32_t library;
  member_.type = TakeInfo(type, infos_, library);
  member_.type.library = graph_->LibraryName(library);
  // Each member has a slot of its own, so the count is not passed on.
  std::uint32_t count;
  TakeSlot(values_, type == BinaryType::Primitive, member_.type.primitive, member_.value, count, member_.reference);
  return true;
}

// --- ObjectView ---

ObjectView::ObjectView(const ReadGraph& graph, ObjectIndex index) : graph_(&graph), index_(index) {}

ObjectKind ObjectView::kind() const { return graph_->entry(index_).kind; }
RecordType ObjectView::record() const { return graph_->entry(index_).record; }
std::int32_t ObjectView::id() const { return graph_->entry(index_).id; }
bool ObjectView::inlineRecord() const { return graph_->entry(index_).inlineRecord; }
std::int32_t ObjectView::metadataId() const {
  const auto& e = graph_->entry(index_);
  // The same field holds the item count of a primitive array, so it is an id only for this record
  // type.
  return e.record == RecordType::ClassWithId ? e.number : 0;
}

std::string_view ObjectView::typeName() const {
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::Class) return {};
  // The type name follows three 32-bit fields: member count, library index and offset of the
  // types.
  const std::uint8_t* p = e.shape + 12;
  return TakeName(p);
}

std::string_view ObjectView::library() const {
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::Class) return {};
  return graph_->LibraryName(Load32(e.shape + 4));
}

std::size_t ObjectView::MemberCount() const {
  const auto& e = graph_->entry(index_);
  return e.kind == ObjectKind::Class ? Load32(e.shape) : 0;
}

MemberCursor ObjectView::Members() const {
  MemberCursor cursor;
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::Class) return cursor;
  cursor.graph_ = graph_;
  cursor.left_ = Load32(e.shape);
  cursor.names_ = e.shape + 12;
  // Reading the type name moves the pointer on to the first member name.
  TakeName(cursor.names_);  // the type name
  cursor.types_ = e.shape + Load32(e.shape + 8);
  cursor.infos_ = cursor.types_ + cursor.left_;
  cursor.values_ = e.data;
  return cursor;
}

MemberView ObjectView::MemberAt(std::size_t index) const {
  MemberCursor cursor = Members();
  for (std::size_t i = 0; i <= index; ++i) cursor.Next();
  return cursor.member();
}

// Decodes the members in order until one matches, so the cost grows with the position, and the
// first of several equal names wins.
std::optional<MemberView> ObjectView::FindMember(std::string_view name) const {
  for (MemberCursor cursor = Members(); cursor.Next();) {
    if (cursor.member().name == name) return cursor.member();
  }
  return std::nullopt;
}

std::string_view ObjectView::text() const {
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::String) return {};
  return {reinterpret_cast<const char*>(e.data), e.size};
}

PrimitiveType ObjectView::itemPrimitive() const { return graph_->entry(index_).itemPrimitive; }

std::size_t ObjectView::PrimitiveCount() const {
  const auto& e = graph_->entry(index_);
  return e.kind == ObjectKind::PrimitiveArray ? static_cast<std::size_t>(e.number) : 0;
}

std::span<const std::uint8_t> ObjectView::raw() const {
  const auto& e = graph_->entry(index_);
  return {e.data, e.size};
}

PrimitiveValue ObjectView::PrimitiveAt(std::size_t index) const {
  const auto& e = graph_->entry(index_);
  const std::uint8_t* p = e.data;
  // Fixed-size items are reached by multiplication: Int32 item 3 starts at byte 12. Chars and
  // decimals vary in length, so those before the index are skipped one by one.
  if (auto size = FixedSize(e.itemPrimitive)) {
    p += index * *size;
  } else {
    for (std::size_t i = 0; i < index; ++i) SkipPrimitive(e.itemPrimitive, p);
  }
  return TakePrimitive(e.itemPrimitive, p);
}

ItemCursor ObjectView::Primitives() const {
  ItemCursor cursor;
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::PrimitiveArray) return cursor;
  cursor.p_ = e.data;
  cursor.end_ = e.data + e.size;
  cursor.primitive_ = true;
  cursor.primitiveType_ = e.itemPrimitive;
  return cursor;
}

BinaryArrayType ObjectView::arrayType() const {
  const auto& e = graph_->entry(index_);
  return e.kind == ObjectKind::RecordArray ? static_cast<BinaryArrayType>(e.shape[0]) : BinaryArrayType::Single;
}

std::size_t ObjectView::rank() const {
  const auto& e = graph_->entry(index_);
  return e.kind == ObjectKind::RecordArray ? e.shape[1] : 0;
}

std::vector<std::int32_t> ObjectView::lengths() const {
  // The rank is 0 for anything but a record array, which gives an empty list before the shape is
  // touched.
  std::vector<std::int32_t> out(rank());
  if (out.empty()) return out;
  const std::uint8_t* p = graph_->entry(index_).shape + 2;
  for (auto& length : out) {
    length = static_cast<std::int32_t>(Load32(p));
    p += 4;
  }
  return out;
}

MemberTypeView ObjectView::itemType() const {
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::RecordArray) return {};
  const std::uint8_t* p = e.shape + 2 + 4 * e.shape[1];
  const auto type = static_cast<BinaryType>(*p++);
  std::uint32_t library;
  MemberTypeView view = TakeInfo(type, p, library);
  view.library = graph_->LibraryName(library);
  return view;
}

// The product of all lengths, so 3 by 4 gives 12 and a zero length gives 0. The cursor may take
// fewer steps, as it passes a run of nulls in one.
std::uint64_t ObjectView::ItemCount() const {
  if (kind() != ObjectKind::RecordArray) return 0;
  std::uint64_t slots = 1;
  for (std::int32_t length : lengths()) slots *= static_cast<std::uint64_t>(length);
  return slots;
}

ItemCursor ObjectView::Items() const {
  ItemCursor cursor;
  const auto& e = graph_->entry(index_);
  if (e.kind != ObjectKind::RecordArray) return cursor;
  const MemberTypeView type = itemType();
  cursor.p_ = e.data;
  cursor.end_ = e.data + e.size;
  // Items declared Primitive are stored without tags, and the cursor has to know this before its
  // first step.
  cursor.primitive_ = type.type == BinaryType::Primitive;
  cursor.primitiveType_ = type.primitive;
  return cursor;
}

}  // namespace game::nrbf
