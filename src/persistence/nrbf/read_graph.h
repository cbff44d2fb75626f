#pragma once

// The object graph the stream reader makes of a save stream: read-only and compact. A stream may
// come from anywhere, so what it costs in memory has to follow its size (see stream_reader.cpp):
// an object is one 32-byte entry, and everything of variable size (names, strings, primitive
// items, member values, array items) is kept in byte blocks of the graph, in an encoding close to
// the stream's own (a null takes one byte, a run of nulls a few, whatever its length). The game's
// graphs for writing are `Graph` (graph.h); a read graph is looked at through `ObjectView`.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "persistence/nrbf/graph.h"

namespace game::nrbf {

class ReadGraph;
class StreamReader;

// A member's or an item's declared type; the names point into the graph.
struct MemberTypeView {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  std::string_view className;                      // SystemClass, Class
  std::string_view library;                        // Class

  MemberType ToMemberType() const {
    return {type, primitive, std::string(className), std::string(library)};
  }
};

struct MemberView {
  std::string_view name;
  MemberTypeView type;
  Value value;
  bool reference = false;  // the value came as a reference, not as a record in place
};

// Walks a sequence of values: the items of an array (a run of nulls comes as one step with its
// count) or the primitives of a primitive array.
class ItemCursor {
 public:
  bool Next();
  const Value& value() const { return value_; }
  std::uint32_t count() const { return count_; }  // > 1 only for a run of nulls
  bool reference() const { return reference_; }   // a reference, not a record in place

 private:
  friend class ObjectView;
  const std::uint8_t* p_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  bool primitive_ = false;  // the values are raw primitives of `primitiveType_`
  PrimitiveType primitiveType_ = PrimitiveType::Int32;
  Value value_;
  std::uint32_t count_ = 0;
  bool reference_ = false;
};

// Walks the members of a class record in order.
class MemberCursor {
 public:
  bool Next();
  const MemberView& member() const { return member_; }

 private:
  friend class ObjectView;
  const std::uint8_t* names_ = nullptr;
  const std::uint8_t* types_ = nullptr;
  const std::uint8_t* infos_ = nullptr;
  const std::uint8_t* values_ = nullptr;
  const ReadGraph* graph_ = nullptr;
  std::uint32_t left_ = 0;
  MemberView member_;
};

// One object of a read graph. Cheap to copy; valid as long as the graph is.
class ObjectView {
 public:
  ObjectView(const ReadGraph& graph, ObjectIndex index);

  ObjectIndex index() const { return index_; }
  ObjectKind kind() const;
  RecordType record() const;   // the record that carried the object
  std::int32_t id() const;
  bool inlineRecord() const;   // it sat in place of a member or an item
  std::int32_t metadataId() const;  // ClassWithId: the record whose layout it uses

  // Class.
  std::string_view typeName() const;
  std::string_view library() const;  // full library name; empty for a system class
  std::size_t MemberCount() const;
  MemberCursor Members() const;
  MemberView MemberAt(std::size_t index) const;  // index < MemberCount(); walks the members before it
  std::optional<MemberView> FindMember(std::string_view name) const;

  // String.
  std::string_view text() const;

  // PrimitiveArray.
  PrimitiveType itemPrimitive() const;
  std::size_t PrimitiveCount() const;
  // The items as the stream wrote them: little-endian values, or UTF-8 chars and
  // length-prefixed decimal texts, one after the other.
  std::span<const std::uint8_t> raw() const;
  // index < PrimitiveCount(); in constant time for fixed-size items, else walks the ones before it.
  PrimitiveValue PrimitiveAt(std::size_t index) const;
  ItemCursor Primitives() const;

  // RecordArray.
  BinaryArrayType arrayType() const;
  std::size_t rank() const;
  std::vector<std::int32_t> lengths() const;
  MemberTypeView itemType() const;
  std::uint64_t ItemCount() const;  // all slots, nulls included; row-major for rectangular arrays
  ItemCursor Items() const;

 private:
  const ReadGraph* graph_;
  ObjectIndex index_;
};

class ReadGraph {
 public:
  struct Library {
    std::int32_t id;
    std::string_view name;
  };

  ObjectIndex root = 0;
  std::int32_t rootId = 0;
  std::int32_t headerId = 0;

  ReadGraph() = default;
  ReadGraph(ReadGraph&&) = default;
  ReadGraph& operator=(ReadGraph&&) = default;
  ReadGraph(const ReadGraph&) = delete;
  ReadGraph& operator=(const ReadGraph&) = delete;

  std::size_t size() const { return objects_.size(); }
  ObjectView at(ObjectIndex index) const { return ObjectView(*this, index); }
  std::size_t LibraryCount() const { return libraries_.size(); }
  Library LibraryAt(std::size_t index) const {
    const auto& library = libraries_[index];
    return {library.id, {library.name, library.size}};
  }

  // A slot not declared Primitive starts with one of these; a Primitive slot is the value as the
  // stream wrote it.
  enum Tag : std::uint8_t {
    kBoxed = 0x08,        // primitive type, then the value as written
    kInPlace = 0x09,      // u32 index of a record that was written in the slot
    kNull = 0x0A,
    kNullRun256 = 0x0D,   // u8 count
    kNullRun = 0x0E,      // u32 count
    kPending = 0x19,      // i32 id, u32 stream offset: a reference until the end record
    kReference = 0x29,    // u32 index, u32 stream offset: a resolved reference
  };
  static constexpr std::uint32_t kNoLibrary = 0xFFFFFFFF;

 private:
  friend class ObjectView;
  friend class MemberCursor;
  friend class StreamReader;

  // One object. `shape` is the class layout (shared by every ClassWithId record that names it)
  // or the array shape; `data` holds the text, the primitive items, the member values or the
  // array items.
  //  layout: u32 member count, u32 library index (or kNoLibrary), u32 offset of the member types,
  //          the type name as a length-prefixed string, the member names likewise, a binary type
  //          byte per member, then each member's extra type information (a primitive type byte;
  //          a class name; a class name and a u32 library index)
  //  array shape: u8 array type, u8 rank, i32 length per dimension, binary type byte, extra type
  //          information as above
  struct Entry {
    ObjectKind kind = ObjectKind::Class;
    RecordType record = RecordType::ObjectNull;
    bool inlineRecord = false;
    PrimitiveType itemPrimitive = PrimitiveType::Int32;
    std::int32_t id = 0;
    std::int32_t number = 0;  // ClassWithId: the layout record's id; PrimitiveArray: item count
    std::uint32_t size = 0;   // bytes at `data`
    const std::uint8_t* shape = nullptr;
    std::uint8_t* data = nullptr;
  };
  static_assert(sizeof(Entry) <= 32);

  struct LibraryEntry {
    std::int32_t id;
    std::uint32_t size;
    const char* name;
  };

  // Byte blocks that never move: small requests share blocks of up to 64 KiB, large ones get
  // their own, so no request is ever copied to make room and little is left unused.
  class Arena {
   public:
    std::uint8_t* Allocate(std::size_t size);
    std::uint8_t* Copy(std::span<const std::uint8_t> bytes);

   private:
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::uint8_t* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t blockSize_ = 1024;
  };

  const Entry& entry(ObjectIndex index) const { return objects_[index]; }
  // For the reader, after the end record: asks `resolve` for the index of every reference still
  // pending (its id, the type its slot declares, its offset in the stream) and stores it.
  void ResolvePending(const std::function<ObjectIndex(std::int32_t, BinaryType, std::uint32_t)>& resolve);
  std::string_view LibraryName(std::uint32_t index) const {
    if (index == kNoLibrary) return {};
    const auto& library = libraries_[index];
    return {library.name, library.size};
  }

  std::deque<Entry> objects_;
  std::deque<LibraryEntry> libraries_;
  Arena arena_;
};

}  // namespace game::nrbf
