/*
 * Turns a read graph into indented JSON text in one pass, without building a tree of the document.
 * Dumper walks the graph and decides what is shown; JsonWriter takes care of separators, depth and
 * escaping and collects the text in a buffer. The walk starts at the top-level records, and
 * records held in a slot are reached by recursion between Record and Value. The calls must pair
 * up: a Key is followed by one value or container, a Begin by its End, and a last Flush hands over
 * what is still buffered.
 */
#include "persistence/nrbf/graph_json.h"

#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::nrbf {
namespace {

// Encodes one UTF-16 unit as one to three bytes; a single unit stays below 0x10000, so there is no
// four-byte form. For 0x20AC the last branch gives E2 82 AC.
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

// The type's name, followed by whatever else the declaration carries: the primitive's name, the
// class name, or the class name with its library in parentheses. Other types have no such details
// and stay a bare name.
std::string TypeText(const MemberTypeView& type) {
  std::string text = BinaryTypeName(type.type);
  switch (type.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: text += std::string(" ") + PrimitiveTypeName(type.primitive); break;
    case BinaryType::SystemClass: text.append(" ").append(type.className); break;
    case BinaryType::Class: text.append(" ").append(type.className).append(" (").append(type.library).append(")"); break;
    default: break;
  }
  return text;
}

// JSON text written as it goes, laid out as dump(2) lays out a document: each member or element
// on its own line, two spaces deeper than its container; empty containers as {} and []. The text
// passes through a small buffer of its own, so the stream sees few large writes.
class JsonWriter {
 public:
  // Element checks the size only before it writes, so short pieces can take the buffer a little
  // past kFlushAt; the extra 256 bytes leave room for that.
  explicit JsonWriter(std::ostream& out) : out_(out) { buffer_.reserve(kFlushAt + 256); }

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The key of the next value in an object.
  void Key(std::string_view key) {
    Element();
    String(key);
    buffer_ += ": ";
    // The separator is already written for the key, so the value's own Element call must add
    // nothing and stay on the same line.
    keyed_ = true;
  }

  void Null() { Scalar("null"); }
  void Bool(bool v) { Scalar(v ? "true" : "false"); }
  template <class Int>
  void Integer(Int v) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion fits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    Scalar(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void Float(double v) {
    // JSON has no number for these, and nlohmann would write null; as strings they remain
    // distinguishable.
    if (std::isnan(v)) return Text("NaN");
    if (std::isinf(v)) return Text(v > 0 ? "Infinity" : "-Infinity");
    Scalar(nlohmann::json(v).dump());  // the same digits as the rest of the game's JSON
  }
  void Text(std::string_view text) {
    Element();
    String(text);
  }

  // Empties the buffer into the stream. No destructor does this, so the text after the last
  // automatic flush is lost unless the owner calls it at the end.
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = 64 * 1024;

  // Runs before each key, value and opening bracket and writes what separates it from the one
  // before. In an array the first element gets a newline and the indent, the second a comma, a
  // newline and the indent.
  void Element() {
    if (buffer_.size() >= kFlushAt) Flush();
    if (keyed_) {
      keyed_ = false;
      return;
    }
    // The outermost value is in no container and needs neither separator nor indent.
    if (any_.empty()) return;
    buffer_ += any_.back() ? ",\n" : "\n";
    any_.back() = true;
    // There is one entry per open container, so the size is the current depth.
    Indent(any_.size());
  }
  void Scalar(std::string_view text) {
    Element();
    buffer_ += text;
  }
  void Open(char bracket) {
    Element();
    buffer_ += bracket;
    any_.push_back(false);
  }
  // The entry is popped before indenting, so the bracket lines up with the line that opened the
  // container. An array holding 1 at the top level ends in a newline and an unindented bracket; an
  // empty one closes on the same line.
  void Close(char bracket) {
    const bool any = any_.back();
    any_.pop_back();
    if (any) {
      buffer_ += '\n';
      Indent(any_.size());
    }
    buffer_ += bracket;
  }
  void Indent(std::size_t depth) { buffer_.append(2 * depth, ' '); }
  // Escaped as nlohmann escapes: the two-character forms where they exist, \u00XX for the other
  // control characters, everything else (valid UTF-8) as it is.
  void String(std::string_view text) {
    buffer_ += '"';
    // Start of the run that needs no escaping and is not yet written; whole runs are appended at
    // once instead of byte by byte.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Unsigned, so that the bytes of multi-byte characters (0x80 and up) compare above 0x20 and
      // are not taken for control characters.
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      Append(text.substr(plain, i - plain));
      plain = i + 1;
      switch (c) {
        case '"': buffer_ += "\\\""; break;
        case '\\': buffer_ += "\\\\"; break;
        case '\b': buffer_ += "\\b"; break;
        case '\f': buffer_ += "\\f"; break;
        case '\n': buffer_ += "\\n"; break;
        case '\r': buffer_ += "\\r"; break;
        case '\t': buffer_ += "\\t"; break;
        default: {
          static constexpr char kHex[] = "0123456789abcdef";
          const char unicode[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
          buffer_.append(unicode, sizeof unicode);
          break;
        }
      }
    }
    // The run after the last escape, or the whole text if nothing was escaped.
    Append(text.substr(plain));
    buffer_ += '"';
  }
  // A long piece of text goes straight to the stream rather than through the buffer.
  void Append(std::string_view piece) {
    if (buffer_.size() + piece.size() < kFlushAt) {
      buffer_ += piece;
      return;
    }
    // The buffered text precedes this piece and has to reach the stream first.
    Flush();
    out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }

  std::ostream& out_;
  std::string buffer_;
  std::vector<bool> any_;  // per open container: whether it has an element yet
  bool keyed_ = false;
};

// Keeps a reference to the graph and to the stream, so both must outlive it.
class Dumper {
 public:
  Dumper(const ReadGraph& graph, std::ostream& out) : graph_(graph), json_(out) {}

  void Document() {
    json_.BeginObject();
    json_.Key("header");
    json_.BeginObject();
    json_.Key("rootId");
    json_.Integer(graph_.rootId);
    json_.Key("headerId");
    json_.Integer(graph_.headerId);
    json_.Key("majorVersion");
    // The version is written as a constant; the graph does not store one.
    json_.Integer(1);
    json_.Key("minorVersion");
    json_.Integer(0);
    json_.EndObject();
    json_.Key("libraries");
    json_.BeginArray();
    for (std::size_t i = 0; i < graph_.LibraryCount(); ++i) {
      const auto library = graph_.LibraryAt(i);
      json_.BeginObject();
      json_.Key("id");
      json_.Integer(library.id);
      json_.Key("name");
      json_.Text(library.name);
      json_.EndObject();
    }
    json_.EndArray();
    json_.Key("records");
    json_.BeginArray();
    for (ObjectIndex i = 0; i < graph_.size(); ++i) {
      const ObjectView object = graph_.at(i);
      // Inline records are written from the slot that holds them; listing them here as well would
      // show them twice.
      if (!object.inlineRecord()) Record(object, 0);
    }
    json_.EndArray();
    json_.EndObject();
    json_.Flush();
  }

 private:
  // The depth counts how many records enclose this one. It is handed to Value unchanged, and only
  // Value raises it, when it descends.
  void Record(const ObjectView& object, int depth) {
    json_.BeginObject();
    json_.Key("record");
    json_.Text(RecordTypeName(object.record()));
    json_.Key("id");
    json_.Integer(object.id());
    switch (object.kind()) {
      case ObjectKind::Class: {
        if (object.record() == RecordType::ClassWithId) {
          json_.Key("metadataId");
          json_.Integer(object.metadataId());
        }
        json_.Key("class");
        json_.Text(object.typeName());
        if (!object.library().empty()) {
          json_.Key("library");
          json_.Text(object.library());
        }
        json_.Key("members");
        json_.BeginArray();
        for (MemberCursor cursor = object.Members(); cursor.Next();) {
          const MemberView& member = cursor.member();
          json_.BeginObject();
          json_.Key("name");
          json_.Text(member.name);
          json_.Key("type");
          json_.Text(TypeText(member.type));
          json_.Key("value");
          Value(member.value, member.reference, depth);
          json_.EndObject();
        }
        json_.EndArray();
        break;
      }
      case ObjectKind::String:
        json_.Key("value");
        json_.Text(object.text());
        break;
      case ObjectKind::PrimitiveArray: {
        json_.Key("itemType");
        json_.Text(PrimitiveTypeName(object.itemPrimitive()));
        json_.Key("length");
        json_.Integer(object.PrimitiveCount());
        json_.Key("values");
        json_.BeginArray();
        // The cursor from Primitives decodes nothing but raw primitives, so std::get finds the
        // alternative it asks for.
        for (ItemCursor cursor = object.Primitives(); cursor.Next();) Primitive(std::get<PrimitiveValue>(cursor.value()));
        json_.EndArray();
        break;
      }
      case ObjectKind::RecordArray: {
        // Indexed by the numeric value of the array type, so the order must follow the
        // enumerators.
        static constexpr const char* kShapes[] = {"Single", "Jagged", "Rectangular"};
        if (object.record() == RecordType::BinaryArray) {
          json_.Key("arrayType");
          json_.Text(kShapes[static_cast<int>(object.arrayType())]);
        }
        json_.Key("lengths");
        json_.BeginArray();
        for (std::int32_t length : object.lengths()) json_.Integer(length);
        json_.EndArray();
        json_.Key("itemType");
        json_.Text(TypeText(object.itemType()));
        json_.Key("items");
        json_.BeginArray();
        for (ItemCursor cursor = object.Items(); cursor.Next();) {
          // A run of nulls is one cursor step; a run of 3 is written as three nulls, which keeps
          // the items in line with the lengths above.
          for (std::uint32_t i = 0; i < cursor.count(); ++i) Value(cursor.value(), cursor.reference(), depth);
        }
        json_.EndArray();
        break;
      }
    }
    json_.EndObject();
  }

  // A record is shown where it was written, and so is a string written in place wherever it is
  // referenced again; any other reference shows the id it points at. (A reference never expands
  // a class again, so records that refer to themselves cannot multiply the text.)
  void Value(const nrbf::Value& value, bool reference, int depth) {
    if (std::holds_alternative<Null>(value)) return json_.Null();
    if (const auto* primitive = std::get_if<PrimitiveValue>(&value)) return Primitive(*primitive);
    const ObjectView target = graph_.at(std::get<Link>(value).index);
    // The depth limit bounds the recursion through Record, whatever nesting the stream has; beyond
    // 128 levels a record is shown by its id.
    if (target.inlineRecord() && depth < 128 && (!reference || target.kind() == ObjectKind::String)) {
      return Record(target, depth + 1);
    }
    json_.BeginObject();
    json_.Key("ref");
    json_.Integer(target.id());
    json_.EndObject();
  }

  void Ticks(std::int64_t ticks) {
    json_.BeginObject();
    json_.Key("ticks");
    json_.Integer(ticks);
    json_.EndObject();
  }

  void Ticks(DateTime date) {
    json_.BeginObject();
    json_.Key("ticks");
    // The low 62 bits are the ticks and the top two the kind: raw 0x4000000000000064 gives ticks
    // 100 and kind 1.
    json_.Integer(date.raw & 0x3FFFFFFFFFFFFFFFull);
    json_.Key("kind");
    json_.Integer(date.raw >> 62);
    json_.EndObject();
  }

  // Picks the JSON form by the alternative held. Decimals stay text so that no digit is lost in a
  // conversion to double; whatever no branch names is written as an integer.
  void Primitive(const PrimitiveValue& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) json_.Bool(v);
          else if constexpr (std::is_same_v<T, Char>) json_.Text(Utf8Of(v.unit));
          else if constexpr (std::is_same_v<T, Decimal>) json_.Text(v.text);
          else if constexpr (std::is_same_v<T, TimeSpan>) Ticks(v.ticks);
          else if constexpr (std::is_same_v<T, DateTime>) Ticks(v);
          else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) json_.Float(v);
          else json_.Integer(v);
        },
        value);
  }

  const ReadGraph& graph_;
  JsonWriter json_;
};

}  // namespace

void WriteGraphJson(const ReadGraph& graph, std::ostream& out) { Dumper(graph, out).Document(); }

}  // namespace game::nrbf
