/*
 * Turns a graph of objects into one byte stream. WriteStream runs a StreamWriter, which puts the
 * object records into a body buffer first and sets the header and library records in front
 * afterwards, since libraries turn up only while objects are written. A queue drives the body:
 * each object taken from it becomes a top-level record, and the links in its slots are either
 * written in place or queue further objects. Ids, class layouts and libraries are remembered
 * between records, so the order of writes decides the numbering. A WriteError ends the run and
 * becomes the error text.
 */
#include "persistence/nrbf/stream_writer.h"

#include <deque>
#include <unordered_map>

#include "persistence/nrbf/byte_writer.h"

namespace game::nrbf {
namespace {

// Inline value types nest only as deep as the records declare; a deeper chain is a cycle.
constexpr int kMaxInlineDepth = 64;

struct WriteError {
  std::string message;
};

// Good for one Run only: the counter, ids, layouts and body are never reset. The graph must
// outlive the writer and stay unchanged, because layouts_ keeps pointers to its objects.
class StreamWriter {
 public:
  explicit StreamWriter(const Graph& graph) : graph_(graph), out_(body_), ids_(graph.objects.size(), 0) {}

  std::vector<std::uint8_t> Run() {
    if (graph_.root >= graph_.objects.size()) throw WriteError{"the graph has no root object"};
    // The first id taken is 1, which is the root id the header states below as a constant.
    ids_[graph_.root] = ++counter_;
    queue_.push_back(graph_.root);
    // Writing an object may append to the queue, so the loop ends only when no newly reached
    // object is left.
    while (!queue_.empty()) {
      const ObjectIndex next = queue_.front();
      queue_.pop_front();
      WriteTopLevel(next);
    }

    std::vector<std::uint8_t> stream;
    // The 64 and 80 are only a size estimate; longer library names just make the vector grow.
    stream.reserve(body_.size() + 64 + libraries_.size() * 80);
    ByteWriter head(stream);
    head.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    head.I32(1);   // root id
    head.I32(-1);  // header id, as BinaryFormatter writes it
    head.I32(1);   // major version
    head.I32(0);   // minor version
    for (const auto& library : libraries_) {
      head.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
      head.I32(library.second);
      head.LengthPrefixed(library.first);
    }
    head.Bytes(body_.data(), body_.size());
    head.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return stream;
  }

 private:
  // Indices reach the queue only after this check (the root is checked in Run), so WriteTopLevel
  // can index without one.
  const Object& At(const Link& link) const {
    if (link.index >= graph_.objects.size()) throw WriteError{"a link points outside the graph"};
    return graph_.objects[link.index];
  }

  // Ids come from the counter shared with objects. If the root with id 1 is a class from a
  // library, that library gets 2 and the next new object or string 3.
  std::int32_t LibraryId(const std::string& name) {
    for (const auto& library : libraries_) {
      if (library.first == name) return library.second;
    }
    libraries_.emplace_back(name, ++counter_);
    return counter_;
  }

  void WriteTopLevel(ObjectIndex index) {
    const Object& object = graph_.objects[index];
    const std::int32_t id = ids_[index];
    switch (object.kind) {
      case ObjectKind::Class: WriteClass(object, id, 0); break;
      case ObjectKind::String:
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.LengthPrefixed(object.text);
        break;
      case ObjectKind::PrimitiveArray: WritePrimitiveArray(object, id); break;
      case ObjectKind::RecordArray: WriteRecordArray(object, id); break;
    }
  }

  // A ClassWithId record repeats no names or types, so the values after it are read by the earlier
  // record's layout; names, types and their order must all agree. The type name is already equal,
  // being the map key.
  static bool SameLayout(const Object& a, const Object& b) {
    if (a.library != b.library || a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
      if (a.members[i].name != b.members[i].name || !(a.members[i].type == b.members[i].type)) return false;
    }
    return true;
  }

  // Writes the extra data that follows a type tag, for class members and for BinaryArray items
  // alike. The types in the last group are complete with the tag alone and add no bytes.
  void WriteMemberTypeInfo(const MemberType& type) {
    switch (type.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: out_.U8(static_cast<std::uint8_t>(type.primitive)); break;
      case BinaryType::SystemClass: out_.LengthPrefixed(type.className); break;
      case BinaryType::Class:
        out_.LengthPrefixed(type.className);
        out_.I32(LibraryId(type.library));
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray: break;
    }
  }

  // The id is positive for top-level records and negative for value types in place. Either kind
  // can be the record that a later ClassWithId points to.
  void WriteClass(const Object& object, std::int32_t id, int depth) {
    if (depth > kMaxInlineDepth) throw WriteError{"value types nest too deeply (a cycle?)"};
    auto known = layouts_.find(object.typeName);
    if (known != layouts_.end() && SameLayout(*known->second.first, object)) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
      out_.I32(id);
      out_.I32(known->second.second);
    } else {
      // An empty library name marks a system class, whose record carries no library id.
      const bool system = object.library.empty();
      // The library id is taken before the member types', as BinaryFormatter does.
      const std::int32_t libraryId = system ? 0 : LibraryId(object.library);
      out_.U8(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                               : RecordType::ClassWithMembersAndTypes));
      out_.I32(id);
      out_.LengthPrefixed(object.typeName);
      out_.I32(static_cast<std::int32_t>(object.members.size()));
      for (const auto& member : object.members) out_.LengthPrefixed(member.name);
      for (const auto& member : object.members) out_.U8(static_cast<std::uint8_t>(member.type.type));
      for (const auto& member : object.members) WriteMemberTypeInfo(member.type);
      if (!system) out_.I32(libraryId);
      // Replaces a different layout stored under the same name, so later records compare against
      // the newest one. It is stored before the values are written, so a class nested in them can
      // already refer to it.
      layouts_[object.typeName] = {&object, id};
    }
    // Values follow without names or count, so they must come in the same order as the member
    // lists above.
    for (const auto& member : object.members) WriteSlot(member.type, member.value, depth);
  }

  // Writes the bare value; any type tag is up to the caller. Signed values keep their bit pattern,
  // so an int8 of -1 becomes the byte 255. A type added to PrimitiveValue needs its own branch, as
  // no final else catches it.
  void WritePrimitive(const PrimitiveValue& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) out_.U8(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, std::uint8_t>) out_.U8(v);
          else if constexpr (std::is_same_v<T, std::int8_t>) out_.U8(static_cast<std::uint8_t>(v));
          else if constexpr (std::is_same_v<T, Char>) out_.Utf8Unit(v.unit);
          else if constexpr (std::is_same_v<T, Decimal>) out_.LengthPrefixed(v.text);
          else if constexpr (std::is_same_v<T, double>) out_.F64(v);
          else if constexpr (std::is_same_v<T, float>) out_.F32(v);
          else if constexpr (std::is_same_v<T, std::int16_t>) out_.U16(static_cast<std::uint16_t>(v));
          else if constexpr (std::is_same_v<T, std::uint16_t>) out_.U16(v);
          else if constexpr (std::is_same_v<T, std::int32_t>) out_.I32(v);
          else if constexpr (std::is_same_v<T, std::uint32_t>) out_.U32(v);
          else if constexpr (std::is_same_v<T, std::int64_t>) out_.U64(static_cast<std::uint64_t>(v));
          else if constexpr (std::is_same_v<T, std::uint64_t>) out_.U64(v);
          else if constexpr (std::is_same_v<T, TimeSpan>) out_.U64(static_cast<std::uint64_t>(v.ticks));
          else if constexpr (std::is_same_v<T, DateTime>) out_.U64(v.raw);
        },
        value);
  }

  // One member value or array item declared as `type`.
  void WriteSlot(const MemberType& type, const Value& value, int depth) {
    if (type.type == BinaryType::Primitive) {
      const auto* primitive = std::get_if<PrimitiveValue>(&value);
      // A primitive slot has no tag, so the value must have exactly the declared type: an int32 in
      // an int64 slot would give 4 bytes where 8 are read, shifting everything after it.
      if (!primitive || TypeOf(*primitive) != type.primitive) {
        throw WriteError{std::string("a ") + PrimitiveTypeName(type.primitive) + " slot holds another value"};
      }
      WritePrimitive(*primitive);
      return;
    }
    if (std::holds_alternative<Null>(value)) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
      return;
    }
    if (const auto* primitive = std::get_if<PrimitiveValue>(&value)) {
      // A boxed primitive where a record is expected.
      out_.U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
      out_.U8(static_cast<std::uint8_t>(TypeOf(*primitive)));
      WritePrimitive(*primitive);
      return;
    }
    const Link link = std::get<Link>(value);
    const Object& target = At(link);
    if (target.kind == ObjectKind::String) {
      if (ids_[link.index] != 0) {
        WriteReference(ids_[link.index]);
      } else {
        ids_[link.index] = ++counter_;
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(ids_[link.index]);
        out_.LengthPrefixed(target.text);
      }
      return;
    }
    // The root is exempt even when it is a value type: it already has id 1 and its own top-level
    // record, so links to it become references.
    if (target.kind == ObjectKind::Class && target.valueType && link.index != graph_.root) {
      // With the counter at 7 this record gets id -8. The id is not kept in ids_, so a value type
      // linked twice is written out twice. A chain of value types that returns to itself would
      // recurse forever without the depth passed on here.
      WriteClass(target, -(++counter_), depth + 1);
      return;
    }
    // The id is given when the object is queued, not when it is written, so further links to it,
    // even from itself, find the id and do not queue it again.
    if (ids_[link.index] == 0) {
      ids_[link.index] = ++counter_;
      queue_.push_back(link.index);
    }
    WriteReference(ids_[link.index]);
  }

  void WriteReference(std::int32_t id) {
    out_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
    out_.I32(id);
  }

  void WritePrimitiveArray(const Object& array, std::int32_t id) {
    out_.U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    out_.I32(id);
    out_.I32(static_cast<std::int32_t>(array.PrimitiveCount()));
    out_.U8(static_cast<std::uint8_t>(array.itemPrimitive));
    // Fixed-size items are copied as one block, so raw must already hold them in the stream's byte
    // order. Other items are written one by one from values.
    if (FixedSize(array.itemPrimitive)) {
      out_.Bytes(array.raw.data(), array.raw.size());
    } else {
      for (const auto& value : array.values) {
        if (TypeOf(value) != array.itemPrimitive) throw WriteError{"a primitive array holds another value"};
        WritePrimitive(value);
      }
    }
  }

  // Picks the shortest record for a run of at least one null: 1 needs no count, 2 to 255 fit a
  // one-byte count, and 256 or more take a four-byte count.
  void WriteNullRun(std::size_t run) {
    if (run == 1) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (run < 256) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
      out_.U8(static_cast<std::uint8_t>(run));
    } else {
      out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
      out_.I32(static_cast<std::int32_t>(run));
    }
  }

  void WriteRecordArray(const Object& array, std::int32_t id) {
    // Lengths of 2 and 3 need exactly 6 items. The product starts at 1, so empty lengths are
    // rejected separately.
    std::size_t slots = 1;
    for (std::int32_t length : array.lengths) slots *= static_cast<std::size_t>(length < 0 ? 0 : length);
    if (array.lengths.empty() || slots != array.items.size()) {
      throw WriteError{"an array's lengths do not match its items"};
    }
    // The two short record forms hold one length and no item type, so they fit only plain
    // one-dimensional arrays of strings or objects.
    const bool single = array.arrayType == BinaryArrayType::Single && array.lengths.size() == 1;
    if (single && array.itemType.type == BinaryType::String) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
      out_.I32(id);
      out_.I32(array.lengths[0]);
    } else if (single && array.itemType.type == BinaryType::Object) {
      out_.U8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
      out_.I32(id);
      out_.I32(array.lengths[0]);
    } else {
      out_.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
      out_.I32(id);
      out_.U8(static_cast<std::uint8_t>(array.arrayType));
      out_.I32(static_cast<std::int32_t>(array.lengths.size()));
      for (std::int32_t length : array.lengths) out_.I32(length);
      out_.U8(static_cast<std::uint8_t>(array.itemType.type));
      WriteMemberTypeInfo(array.itemType);
    }
    const bool primitiveItems = array.itemType.type == BinaryType::Primitive;
    std::size_t nulls = 0;
    for (const auto& item : array.items) {
      // Nulls are only counted here and written before the next real item: null, null, null, x
      // gives one run of 3 and then x. In a primitive array a null goes on to WriteSlot, which
      // throws.
      if (!primitiveItems && std::holds_alternative<Null>(item)) {
        ++nulls;
        continue;
      }
      if (nulls) WriteNullRun(nulls);
      nulls = 0;
      WriteSlot(array.itemType, item, 0);
    }
    // Nulls at the end have no following item to flush them.
    if (nulls) WriteNullRun(nulls);
  }

  const Graph& graph_;
  // Declared before out_, which is constructed over it.
  std::vector<std::uint8_t> body_;
  ByteWriter out_;
  std::vector<std::int32_t> ids_;  // per object; 0 until the object has an id
  std::int32_t counter_ = 0;
  std::deque<ObjectIndex> queue_;
  std::vector<std::pair<std::string, std::int32_t>> libraries_;
  std::unordered_map<std::string, std::pair<const Object*, std::int32_t>> layouts_;
};

}  // namespace

WriteResult WriteStream(const Graph& graph) {
  WriteResult result;
  try {
    // The bytes are assigned only once Run has returned, so a failure leaves them empty instead of
    // half written.
    result.bytes = StreamWriter(graph).Run();
  } catch (const WriteError& e) {
    result.error = e.message;
  } catch (const std::bad_alloc&) {
    result.error = "out of memory";
  }
  return result;
}

}  // namespace game::nrbf
