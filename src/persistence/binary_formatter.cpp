/*
 * Converts the game's save records to and from the object graph of .NET's binary serialization
 * format. Saving goes from a SavedObject through GraphBuilder to a Graph, which nrbf::WriteStream
 * turns into bytes; loading goes from bytes through nrbf::ReadStream to a ReadGraph, which
 * GraphReader checks and decodes. The two classes mirror each other, so a class name, member name
 * or type changed in one must change in the other, or saved files no longer load. Vectors and
 * quaternions take a separate path through the surrogates that selector_ supplies.
 */
#include "persistence/binary_formatter.h"

#include <bit>
#include <cstring>
#include <functional>
#include <iterator>

#include "persistence/nrbf/type_names.h"

namespace game {
namespace {

using nrbf::Graph;
using nrbf::Link;
using nrbf::Member;
using nrbf::MemberType;
using nrbf::Object;
using nrbf::ObjectIndex;
using nrbf::ObjectKind;
using nrbf::ObjectView;
using nrbf::PrimitiveType;
using nrbf::PrimitiveValue;
using nrbf::ReadGraph;
using nrbf::Value;

// A .NET map never grows its buckets this far for the game's records; a larger saved count would
// make a .NET reader allocate it, so it is refused as damage.
constexpr std::int32_t kMaxHashSize = 1 << 24;

// The game's own classes carry this library name, while system classes are added with an empty
// one. GraphReader tells them apart the same way, in IsOurs and IsSystem.
std::string Lib() { return std::string(BinaryFormatter::kGameLibrary); }
std::string GameArgument(std::string_view typeName) { return nrbf::Argument(typeName, BinaryFormatter::kGameLibrary); }

MemberType Int32Type() { return MemberType::Primitive(PrimitiveType::Int32); }
Member Int32Member(const char* name, std::int32_t value) { return {name, Int32Type(), PrimitiveValue{value}}; }

// Builds the object graph of one record, sharing what BinaryFormatter shares: the default key
// comparer of each key type and the empty array behind every list that never held an item.
class GraphBuilder {
 public:
  // The record type held by the variant picks the Root overload. The finished graph is moved out,
  // so a builder serves for one record only.
  Graph Build(const SavedObject& object) {
    graph_.root = std::visit([this](const auto& record) { return Root(record); }, object);
    return std::move(graph_);
  }

 private:
  // A Link needs the index of its target, so here and in the methods below children are added
  // before the object that refers to them. The root is therefore added last, and Build has to note
  // its index.
  ObjectIndex Root(const PlayerDynamicData& profile) {
    const ObjectIndex name = graph_.Add(Object::MakeString(profile.playerName));
    return graph_.Add(Object::MakeClass(
        std::string(BinaryFormatter::kProfileClass), Lib(),
        {Int32Member("playerCash", profile.playerCash), Int32Member("playerLevel", profile.playerLevel),
         {"playerName", MemberType::String(), Link{name}}, Int32Member("currentXps", profile.currentXps)}));
  }

  ObjectIndex Root(const PurchasedCategory& record) { return Purchased(record); }
  ObjectIndex Root(const RestaurantDataMap& map) { return RestaurantMap(map); }

  ObjectIndex Root(const RestaurantDynamicProps& props) {
    const std::string intArg = nrbf::Int32Argument();
    // Both keys and values are Int32 and sit inside the pairs as primitives, so no further objects
    // are added for them.
    const ObjectIndex stock = Map(props.groceryItems, intArg, intArg, MemberType::Primitive(PrimitiveType::Int32),
                                  Int32Type(), [](std::int32_t v) { return Value{PrimitiveValue{v}}; },
                                  [](std::int32_t v) { return Value{PrimitiveValue{v}}; });
    return graph_.Add(Object::MakeClass(
        std::string(BinaryFormatter::kRestaurantDynamicPropsClass), Lib(),
        {Int32Member("trashCleanCount", props.trashCleanCount), Int32Member("stainsCleanCount", props.stainsCleanCount),
         {"groceryItems", MemberType::SystemClass(nrbf::DictionaryTypeName(intArg, intArg)), Link{stock}}}));
  }

  ObjectIndex Root(const CareerProgress& progress) {
    return graph_.Add(Object::MakeClass(std::string(BinaryFormatter::kCareerProgressClass), Lib(),
                                        {Int32Member("daysPlayed", progress.daysPlayed)}));
  }

  ObjectIndex Purchased(const PurchasedCategory& record) {
    const std::string intArg = nrbf::Int32Argument();
    // The value class is named in two ways: as a type argument inside the generic type names, with
    // its library included, and as a member type with class and library given apart. Both must
    // mean the same class.
    const std::string subArg = GameArgument(BinaryFormatter::kPurchasedSubCategoryClass);
    const ObjectIndex map = Map(
        record.purchasedCategories, intArg, subArg, Int32Type(),
        MemberType::Class(std::string(BinaryFormatter::kPurchasedSubCategoryClass), Lib()),
        [](std::int32_t k) { return Value{PrimitiveValue{k}}; },
        [this](const PurchasedSubCategory& sub) { return Value{Link{SubCategory(sub)}}; });
    return graph_.Add(Object::MakeClass(
        std::string(BinaryFormatter::kPurchasedCategoryClass), Lib(),
        {{"purchasedCategories", MemberType::SystemClass(nrbf::DictionaryTypeName(intArg, subArg)), Link{map}}}));
  }

  ObjectIndex SubCategory(const PurchasedSubCategory& sub) {
    const std::string intArg = nrbf::Int32Argument();
    const std::string itemsArg = GameArgument(BinaryFormatter::kPurchasedItemsClass);
    const ObjectIndex map = Map(
        sub.purcahsedSubCategories, intArg, itemsArg, Int32Type(),
        MemberType::Class(std::string(BinaryFormatter::kPurchasedItemsClass), Lib()),
        [](std::int32_t k) { return Value{PrimitiveValue{k}}; },
        [this](const PurchasedItems& items) { return Value{Link{ItemList(BinaryFormatter::kPurchasedItemsClass, items.itemIds)}}; });
    // The spelling of this member name is part of the save format; GraphReader::SubCategory looks
    // it up in the same form.
    return graph_.Add(Object::MakeClass(
        std::string(BinaryFormatter::kPurchasedSubCategoryClass), Lib(),
        {{"purcahsedSubCategories", MemberType::SystemClass(nrbf::DictionaryTypeName(intArg, itemsArg)), Link{map}}}));
  }

  // This record has no class of its own around it: the dictionary itself is the root, which is why
  // GraphReader::Read tests for a system class in that one case.
  ObjectIndex RestaurantMap(const RestaurantDataMap& map) {
    return Map(map, nrbf::StringArgument(), GameArgument(BinaryFormatter::kRestaurantPlacedItemsClass),
               MemberType::String(), MemberType::Class(std::string(BinaryFormatter::kRestaurantPlacedItemsClass), Lib()),
               [this](const std::string& key) { return Value{Link{graph_.Add(Object::MakeString(key))}}; },
               [this](const RestaurantPlacedItems& items) {
                 return Value{Link{ItemList(BinaryFormatter::kRestaurantPlacedItemsClass, items.itemIds)}};
               });
  }

  // A class of ours whose one member "itemIds" is a list of Int32.
  ObjectIndex ItemList(std::string_view className, const nrbf::List<std::int32_t>& ids) {
    const std::string listName = nrbf::ListTypeName(nrbf::Int32Argument());
    const ObjectIndex list = List(ids);
    return graph_.Add(Object::MakeClass(std::string(className), Lib(),
                                        {{"itemIds", MemberType::SystemClass(listName), Link{list}}}));
  }

  ObjectIndex List(const nrbf::List<std::int32_t>& list) {
    ObjectIndex items;
    // Capacity decides here, not the count. A list that was filled and then cleared still has a
    // backing array and gets an array object of its own; only lists without capacity share the
    // empty one.
    if (list.capacity() == 0) {
      if (!emptyArray_) emptyArray_ = graph_.Add(Object::MakeInt32Array({}));
      items = *emptyArray_;
    } else {
      items = graph_.Add(Object::MakeInt32Array(list.backing()));
    }
    // The array goes out with its spare slots and _size tells how many are in use: three ids in a
    // backing array of four are saved as four numbers with _size 3.
    return graph_.Add(Object::MakeClass(nrbf::ListTypeName(nrbf::Int32Argument()), "",
                                        {{"_items", MemberType::PrimitiveArray(PrimitiveType::Int32), Link{items}},
                                         Int32Member("_size", list.Count()),
                                         Int32Member("_version", list.version())}));
  }

  // One comparer object is made for each key type and linked from every map with such keys. In a
  // purchases record the outer map and all the inner maps have Int32 keys, so they all link to the
  // same one.
  ObjectIndex Comparer(const std::string& keyArg) {
    auto it = comparers_.find(keyArg);
    if (it != comparers_.end()) return it->second;
    const ObjectIndex comparer = graph_.Add(Object::MakeClass(nrbf::EqualityComparerTypeName(keyArg), "", {}));
    comparers_.emplace(keyArg, comparer);
    return comparer;
  }

  template <class K, class V, class KeyFn, class ValueFn>
  ObjectIndex Map(const nrbf::Dictionary<K, V>& map, const std::string& keyArg, const std::string& valueArg,
                  const MemberType& keyType, const MemberType& valueType, KeyFn key, ValueFn value) {
    const ObjectIndex comparer = Comparer(keyArg);
    std::vector<Member> members = {
        Int32Member("Version", map.version()),
        {"Comparer", MemberType::SystemClass(nrbf::EqualityComparerTypeName(keyArg)), Link{comparer}},
        Int32Member("HashSize", map.HashSize())};
    // KeyValuePairs is left out only when the map has no buckets. A map that has buckets but no
    // entries still gets an empty pair array, and GraphReader::MapOf insists on exactly this rule.
    if (map.HashSize() != 0) {
      const std::string pairName = nrbf::KeyValuePairTypeName(keyArg, valueArg);
      std::vector<Value> pairs;
      pairs.reserve(static_cast<std::size_t>(map.Count()));
      map.ForEach([&](const K& k, const V& v) {
        // These calls may add objects of their own, such as a string key or a whole nested map,
        // and they must do so before the pair that links to them is added.
        Value keyValue = key(k);
        Value valueValue = value(v);
        pairs.push_back(Link{graph_.Add(Object::MakeClass(
            pairName, "", {{"key", keyType, std::move(keyValue)}, {"value", valueType, std::move(valueValue)}},
            true))});
      });
      const ObjectIndex array = graph_.Add(Object::MakeRecordArray(MemberType::SystemClass(pairName), std::move(pairs)));
      members.push_back({"KeyValuePairs", MemberType::SystemClass(pairName + "[]"), Link{array}});
    }
    return graph_.Add(Object::MakeClass(nrbf::DictionaryTypeName(keyArg, valueArg), "", std::move(members)));
  }

  Graph graph_;
  std::optional<ObjectIndex> emptyArray_;
  std::unordered_map<std::string, ObjectIndex> comparers_;
};

// Reads a record back out of a read graph. Every object is taken at most once (a shared object
// would let a small file expand into a huge record), types are checked against the exact classes
// the save files use, and a failure says where.
class GraphReader {
 public:
  // There is one flag for each object of the graph, at the same index as the object. The graph is
  // kept by reference and must outlive the reader.
  explicit GraphReader(const ReadGraph& graph) : graph_(graph), taken_(graph.size(), false) {}

  std::optional<SavedObject> Read(std::string& error) {
    // The root index is used unchecked here and for taken_; FromGraph has made sure that it lies
    // within the graph.
    const ObjectView root = graph_.at(graph_.root);
    std::optional<SavedObject> result;
    if (root.kind() == ObjectKind::Class && IsOurs(root, BinaryFormatter::kProfileClass)) {
      if (auto profile = Profile(root)) result = std::move(*profile);
    } else if (root.kind() == ObjectKind::Class && IsOurs(root, BinaryFormatter::kPurchasedCategoryClass)) {
      if (auto purchases = Purchases(root)) result = std::move(*purchases);
    } else if (root.kind() == ObjectKind::Class && IsOurs(root, BinaryFormatter::kRestaurantDynamicPropsClass)) {
      if (auto props = Props(root)) result = std::move(*props);
    } else if (root.kind() == ObjectKind::Class && IsOurs(root, BinaryFormatter::kCareerProgressClass)) {
      if (auto progress = Career(root)) result = std::move(*progress);
    } else if (root.kind() == ObjectKind::Class && IsSystem(root, RestaurantMapName())) {
      // MapOf does not take the map it is given, so the root is marked here; the other record
      // types mark it in their own methods. With the root marked, a link from deeper down back to
      // it is refused instead of being followed in a circle.
      taken_[graph_.root] = true;
      if (auto map = RestaurantMap(root)) result = std::move(*map);
    } else {
      Fail("the root is a " + Describe(root) + ", not a record of the game");
    }
    if (!result) error = error_;
    return result;
  }

 private:
  static std::string RestaurantMapName() {
    return nrbf::DictionaryTypeName(nrbf::StringArgument(), GameArgument(BinaryFormatter::kRestaurantPlacedItemsClass));
  }

  static std::string Describe(const ObjectView& object) {
    switch (object.kind()) {
      case ObjectKind::Class: return "class " + std::string(object.typeName());
      case ObjectKind::String: return "string";
      case ObjectKind::PrimitiveArray: return "primitive array";
      case ObjectKind::RecordArray: return "array";
    }
    return "?";
  }

  bool Fail(std::string message) {
    // The first message wins. A failure deep inside a record makes each caller give up in turn,
    // and the message from the place where it began must not be replaced on the way out.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // The class name must match exactly, but of the library only the simple assembly name counts, so
  // a file saved with another assembly version in that name is still accepted.
  static bool IsOurs(const ObjectView& object, std::string_view className) {
    return object.typeName() == className &&
           nrbf::AssemblySimpleName(object.library()) == nrbf::AssemblySimpleName(BinaryFormatter::kGameLibrary);
  }
  static bool IsSystem(const ObjectView& object, const std::string& typeName) {
    // Generic type names contain the assembly names of their arguments, so both sides are
    // normalized before they are compared.
    return object.library().empty() && nrbf::NormalizeTypeName(object.typeName()) == nrbf::NormalizeTypeName(typeName);
  }

  // The object a member or item links to, taken once.
  std::optional<ObjectView> Take(const Value& value, const std::string& what) {
    const auto* link = std::get_if<Link>(&value);
    if (!link) {
      Fail(what + " is " + (std::holds_alternative<nrbf::Null>(value) ? "null" : "a primitive"));
      return std::nullopt;
    }
    const ObjectView object = graph_.at(link->index);
    // Empty arrays and empty strings may be linked any number of times: GraphBuilder itself shares
    // one empty array among lists, and repeating something empty cannot make a record grow.
    const bool empty = (object.kind() == ObjectKind::PrimitiveArray && object.PrimitiveCount() == 0) ||
                       (object.kind() == ObjectKind::String && object.text().empty());
    if (!empty) {
      // If two pairs link to the same non-empty id list, the first use succeeds and the second
      // ends the read.
      if (taken_[link->index]) {
        Fail(what + " shares an object that is already used elsewhere");
        return std::nullopt;
      }
      taken_[link->index] = true;
    }
    return object;
  }

  std::optional<Value> Need(const ObjectView& object, const char* name) {
    // A missing member is a failure, but a member that is present and null passes, so the caller
    // decides what null means.
    auto member = object.FindMember(name);
    if (!member) {
      Fail(std::string(object.typeName()) + " has no member \"" + name + "\"");
      return std::nullopt;
    }
    return std::move(member->value);
  }

  std::optional<std::int32_t> Int32(const ObjectView& object, const char* name) {
    auto value = Need(object, name);
    if (!value) return std::nullopt;
    return Int32Value(*value, std::string(object.typeName()) + "." + name);
  }

  std::optional<std::int32_t> Int32Value(const Value& value, const std::string& what) {
    // Only a value stored as Int32 is accepted. Other integer widths are refused, not converted,
    // even when the number would fit.
    if (const auto* primitive = std::get_if<PrimitiveValue>(&value)) {
      if (const auto* v = std::get_if<std::int32_t>(primitive)) return *v;
    }
    Fail(what + " is not an Int32");
    return std::nullopt;
  }

  std::optional<std::string> StringValue(const Value& value, const std::string& what) {
    auto object = Take(value, what);
    if (!object) return std::nullopt;
    if (object->kind() != ObjectKind::String) {
      Fail(what + " is not a string");
      return std::nullopt;
    }
    return std::string(object->text());
  }

  std::optional<PlayerDynamicData> Profile(const ObjectView& root) {
    taken_[graph_.root] = true;
    PlayerDynamicData profile;
    auto cash = Int32(root, "playerCash");
    auto level = Int32(root, "playerLevel");
    auto xps = Int32(root, "currentXps");
    auto name = Need(root, "playerName");
    // All four members are looked up before this test, and if several are bad, the error names the
    // first one in the order of the lookups.
    if (!cash || !level || !xps || !name) return std::nullopt;
    profile.playerCash = *cash;
    profile.playerLevel = *level;
    profile.currentXps = *xps;
    // Null has to be handled before StringValue, because Take treats it as an error. A name that
    // is present but empty is not replaced by the default.
    if (std::holds_alternative<nrbf::Null>(*name)) {
      profile.playerName = "PLAYER";  // a profile without a name shows the default one
    } else {
      auto text = StringValue(*name, "playerName");
      if (!text) return std::nullopt;
      profile.playerName = std::move(*text);
    }
    return profile;
  }

  std::optional<PurchasedCategory> Purchases(const ObjectView& root) {
    taken_[graph_.root] = true;
    auto member = Need(root, "purchasedCategories");
    if (!member) return std::nullopt;
    const std::string subArg = GameArgument(BinaryFormatter::kPurchasedSubCategoryClass);
    // The text passed along grows into a path for error messages, for example
    // purchasedCategories[0].value.purcahsedSubCategories[2].value.itemIds. The numbers are
    // positions in the saved pair arrays, not keys.
    auto map = Map<std::int32_t, PurchasedSubCategory>(
        *member, nrbf::Int32Argument(), subArg, "purchasedCategories",
        [this](const Value& v, const std::string& what) { return Int32Value(v, what); },
        [this](const Value& v, const std::string& what) { return SubCategory(v, what); });
    if (!map) return std::nullopt;
    return PurchasedCategory{std::move(*map)};
  }

  std::optional<PurchasedSubCategory> SubCategory(const Value& value, const std::string& what) {
    auto object = TakeOurs(value, BinaryFormatter::kPurchasedSubCategoryClass, what);
    if (!object) return std::nullopt;
    auto member = Need(*object, "purcahsedSubCategories");
    if (!member) return std::nullopt;
    auto map = Map<std::int32_t, PurchasedItems>(
        *member, nrbf::Int32Argument(), GameArgument(BinaryFormatter::kPurchasedItemsClass),
        what + ".purcahsedSubCategories",
        [this](const Value& v, const std::string& w) { return Int32Value(v, w); },
        [this](const Value& v, const std::string& w) -> std::optional<PurchasedItems> {
          auto ids = ItemList(v, BinaryFormatter::kPurchasedItemsClass, w);
          if (!ids) return std::nullopt;
          return PurchasedItems{std::move(*ids)};
        });
    if (!map) return std::nullopt;
    return PurchasedSubCategory{std::move(*map)};
  }

  std::optional<RestaurantDynamicProps> Props(const ObjectView& root) {
    taken_[graph_.root] = true;
    RestaurantDynamicProps props;
    auto trash = Int32(root, "trashCleanCount");
    auto stains = Int32(root, "stainsCleanCount");
    auto stock = Need(root, "groceryItems");
    // The counts are checked before the map is decoded, and props is filled only when everything
    // has been read, so a half-read record never gets out.
    if (!trash || !stains || !stock) return std::nullopt;
    auto map = Map<std::int32_t, std::int32_t>(
        *stock, nrbf::Int32Argument(), nrbf::Int32Argument(), "groceryItems",
        [this](const Value& v, const std::string& w) { return Int32Value(v, w); },
        [this](const Value& v, const std::string& w) { return Int32Value(v, w); });
    if (!map) return std::nullopt;
    props.trashCleanCount = *trash;
    props.stainsCleanCount = *stains;
    props.groceryItems = std::move(*map);
    return props;
  }

  std::optional<CareerProgress> Career(const ObjectView& root) {
    taken_[graph_.root] = true;
    auto days = Int32(root, "daysPlayed");
    if (!days) return std::nullopt;
    return CareerProgress{*days};
  }

  std::optional<RestaurantDataMap> RestaurantMap(const ObjectView& root) {
    // The root is already an object and not a link to one, so this goes straight to MapOf; Map
    // would first try to take it through a link.
    return MapOf<std::string, RestaurantPlacedItems>(
        root, nrbf::StringArgument(), GameArgument(BinaryFormatter::kRestaurantPlacedItemsClass), "the restaurant map",
        [this](const Value& v, const std::string& w) { return StringValue(v, w); },
        [this](const Value& v, const std::string& w) -> std::optional<RestaurantPlacedItems> {
          auto ids = ItemList(v, BinaryFormatter::kRestaurantPlacedItemsClass, w);
          if (!ids) return std::nullopt;
          RestaurantPlacedItems items;
          items.itemIds = std::move(*ids);
          return items;
        });
  }

  std::optional<ObjectView> TakeOurs(const Value& value, std::string_view className, const std::string& what) {
    auto object = Take(value, what);
    if (!object) return std::nullopt;
    if (object->kind() != ObjectKind::Class || !IsOurs(*object, className)) {
      Fail(what + " is a " + Describe(*object) + ", not " + std::string(className));
      return std::nullopt;
    }
    return object;
  }

  std::optional<ObjectView> TakeSystem(const Value& value, const std::string& typeName, const std::string& what) {
    auto object = Take(value, what);
    if (!object) return std::nullopt;
    if (object->kind() != ObjectKind::Class || !IsSystem(*object, typeName)) {
      // The message gives the expected type without its generic arguments, cutting the name at the
      // first bracket; a name without a bracket is kept whole.
      Fail(what + " is a " + Describe(*object) + ", not " + typeName.substr(0, typeName.find('[')));
      return std::nullopt;
    }
    return object;
  }

  // Class `className` with one member "itemIds", a list of Int32.
  std::optional<nrbf::List<std::int32_t>> ItemList(const Value& value, std::string_view className, const std::string& what) {
    auto object = TakeOurs(value, className, what);
    if (!object) return std::nullopt;
    auto member = Need(*object, "itemIds");
    if (!member) return std::nullopt;
    return List(*member, what + ".itemIds");
  }

  std::optional<nrbf::List<std::int32_t>> List(const Value& value, const std::string& what) {
    auto list = TakeSystem(value, nrbf::ListTypeName(nrbf::Int32Argument()), what);
    if (!list) return std::nullopt;
    auto items = Need(*list, "_items");
    auto size = Int32(*list, "_size");
    auto version = Int32(*list, "_version");
    if (!items || !size || !version) return std::nullopt;
    // Lists that never held an item may all point to one array here, which Take allows because
    // that array is empty.
    auto array = Take(*items, what + "._items");
    if (!array) return std::nullopt;
    if (array->kind() != ObjectKind::PrimitiveArray || array->itemPrimitive() != PrimitiveType::Int32) {
      Fail(what + "._items is not an Int32 array");
      return std::nullopt;
    }
    const std::size_t capacity = array->PrimitiveCount();
    // The negative case is tested first, so the cast to an unsigned type only sees valid sizes.
    // With four slots, a _size of 3 or 4 passes, while 5 or -1 is reported as damage.
    if (*size < 0 || static_cast<std::size_t>(*size) > capacity) {
      Fail(what + " claims " + std::to_string(*size) + " items in an array of " + std::to_string(capacity));
      return std::nullopt;
    }
    // Every slot is copied, including those beyond _size, so that the list gets its saved capacity
    // back and not just its items.
    std::vector<std::int32_t> backing(capacity);
    const std::uint8_t* p = array->raw().data();
    // The format stores integers with the low byte first, so on a little-endian machine the raw
    // bytes can be copied as they are. The capacity test avoids calling memcpy with the null
    // pointer that an empty vector may give.
    if constexpr (std::endian::native == std::endian::little) {
      if (capacity) std::memcpy(backing.data(), p, capacity * sizeof(std::int32_t));
    } else {
      for (std::size_t i = 0; i < capacity; ++i, p += 4) {
        // The bytes 2C 01 00 00 give 44 + (1 << 8) = 300. The parts are joined as unsigned
        // numbers, because shifting a high byte into the sign bit of a signed int is best avoided.
        backing[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
      }
    }
    return nrbf::List<std::int32_t>::FromSaved(std::move(backing), static_cast<std::size_t>(*size), *version);
  }

  template <class K, class V, class KeyFn, class ValueFn>
  std::optional<nrbf::Dictionary<K, V>> Map(const Value& value, const std::string& keyArg, const std::string& valueArg,
                                            const std::string& what, KeyFn key, ValueFn decode) {
    // This is the way in for a map that is reached through a member: it takes the object and
    // checks its type, and MapOf then reads the contents.
    auto map = TakeSystem(value, nrbf::DictionaryTypeName(keyArg, valueArg), what);
    if (!map) return std::nullopt;
    return MapOf<K, V>(*map, keyArg, valueArg, what, key, decode);
  }

  template <class K, class V, class KeyFn, class ValueFn>
  std::optional<nrbf::Dictionary<K, V>> MapOf(const ObjectView& map, const std::string& keyArg,
                                              const std::string& valueArg, const std::string& what, KeyFn key,
                                              ValueFn decode) {
    auto version = Int32(map, "Version");
    auto hashSize = Int32(map, "HashSize");
    // The comparer only has to be present. It is not passed to Take, so several maps can link to
    // the same one, as GraphBuilder writes them.
    if (!version || !hashSize || !Need(map, "Comparer")) return std::nullopt;  // any comparer will do
    // FindMember is used here instead of Need because a map without buckets rightly has no such
    // member; whether its absence is an error depends on HashSize below.
    const auto pairsMember = map.FindMember("KeyValuePairs");
    // A count of exactly kMaxHashSize, 16777216, is still accepted. The test comes before
    // FromSaved is given the number.
    if (*hashSize < 0 || *hashSize > kMaxHashSize) {
      Fail(what + " has a bucket count of " + std::to_string(*hashSize));
      return std::nullopt;
    }
    std::vector<std::pair<K, V>> pairs;
    if (*hashSize == 0) {
      // A .NET reader would drop the pairs of such a map without a word; better to call it damage.
      if (pairsMember) {
        Fail(what + " has key/value pairs but no buckets");
        return std::nullopt;
      }
    } else {
      if (!pairsMember) {
        Fail(what + " has buckets but no key/value pairs");
        return std::nullopt;
      }
      auto array = Take(pairsMember->value, what + ".KeyValuePairs");
      if (!array) return std::nullopt;
      if (array->kind() != ObjectKind::RecordArray || array->rank() != 1) {
        Fail(what + ".KeyValuePairs is not an array of pairs");
        return std::nullopt;
      }
      // The expected name is normalized once before the loop, since it is the same for each pair.
      const std::string pairName = nrbf::NormalizeTypeName(nrbf::KeyValuePairTypeName(keyArg, valueArg));
      std::size_t i = 0;
      // One step of the cursor can stand for several items, so the index moves on by
      // cursor.count() to keep the positions in error messages right. The addition happens before
      // the next call to Next, so it uses the count of the item just handled. A null item fails in
      // Take.
      for (nrbf::ItemCursor cursor = array->Items(); cursor.Next(); i += cursor.count()) {
        const std::string at = what + "[" + std::to_string(i) + "]";
        auto pair = Take(cursor.value(), at);
        if (!pair) return std::nullopt;
        if (pair->kind() != ObjectKind::Class || nrbf::NormalizeTypeName(pair->typeName()) != pairName) {
          Fail(at + " is not a key/value pair of the expected types");
          return std::nullopt;
        }
        auto k = Need(*pair, "key");
        auto v = Need(*pair, "value");
        if (!k || !v) return std::nullopt;
        // The key is decoded completely before the value is touched, and the first failure drops
        // the whole map, not just this pair.
        std::optional<K> decodedKey = key(*k, at + ".key");
        if (!decodedKey) return std::nullopt;
        std::optional<V> decodedValue = decode(*v, at + ".value");
        if (!decodedValue) return std::nullopt;
        pairs.emplace_back(std::move(*decodedKey), std::move(*decodedValue));
      }
    }
    // The pairs are handed over in file order together with the saved bucket count and version. A
    // repeated key gives no result, so the record is refused and neither of the two entries wins.
    auto result = nrbf::Dictionary<K, V>::FromSaved(*hashSize, *version, std::move(pairs));
    if (!result) Fail(what + " holds a key twice");
    return result;
  }

  const ReadGraph& graph_;
  std::vector<bool> taken_;
  std::string error_;
};

}  // namespace

const char* SavedObjectKind(const SavedObject& object) {
  // The names must stand in the order of SavedObject's alternatives, because index() picks one by
  // position. The static_assert catches a missing or extra name, but not two names that have
  // changed places.
  static constexpr const char* kKinds[] = {"profile", "purchases", "restaurant-data", "restaurant-props",
                                           "career-progress"};
  static_assert(std::size(kKinds) == std::variant_size_v<SavedObject>);
  return kKinds[object.index()];
}

Graph BinaryFormatter::ToGraph(const SavedObject& object) const { return GraphBuilder().Build(object); }

nrbf::WriteResult BinaryFormatter::Serialize(const SavedObject& object) const {
  return nrbf::WriteStream(ToGraph(object));
}

BinaryFormatter::Result BinaryFormatter::FromGraph(const nrbf::ReadGraph& graph) const {
  Result result;
  // This also covers an empty graph: with a size of 0, no root index can pass.
  if (graph.root >= graph.size()) {
    result.error = "the stream has no root object";
    return result;
  }
  // On success the error text stays empty; on failure the object stays empty and the text says
  // where reading stopped.
  result.object = GraphReader(graph).Read(result.error);
  return result;
}

BinaryFormatter::Result BinaryFormatter::Deserialize(std::span<const std::uint8_t> bytes) const {
  nrbf::ReadResult read = nrbf::ReadStream(bytes);
  // Damage in the byte stream ends here with the stream reader's own message. A stream that is
  // well formed but holds the wrong objects is caught later, in FromGraph, and both kinds of
  // failure reach the caller in the same Result.
  if (!read.ok()) return Result{std::nullopt, std::move(read.error)};
  return FromGraph(*read.graph);
}

std::optional<Object> BinaryFormatter::EncodeVector3(const glm::vec3& value) const {
  const auto* surrogate = selector_.GetVector3Surrogate();
  // Without a registered surrogate there is no fallback encoding, and the caller gets an empty
  // result.
  if (!surrogate) return std::nullopt;
  return surrogate->GetObjectData(value);
}

std::optional<glm::vec3> BinaryFormatter::DecodeVector3(const nrbf::ObjectView& info) const {
  const auto* surrogate = selector_.GetVector3Surrogate();
  // The type name is checked before the surrogate sees the object, so it is never asked to read
  // members of another class.
  if (!surrogate || info.typeName() != Vector3Surrogate::kTypeName) return std::nullopt;
  return surrogate->SetObjectData(info);
}

std::optional<Object> BinaryFormatter::EncodeQuaternion(const glm::quat& value) const {
  const auto* surrogate = selector_.GetQuaternionSurrogate();
  if (!surrogate) return std::nullopt;
  return surrogate->GetObjectData(value);
}

std::optional<glm::quat> BinaryFormatter::DecodeQuaternion(const nrbf::ObjectView& info) const {
  const auto* surrogate = selector_.GetQuaternionSurrogate();
  // As with vectors, a missing surrogate and a wrong type name both give an empty result, so the
  // caller cannot tell the two apart.
  if (!surrogate || info.typeName() != QuaternionSurrogate::kTypeName) return std::nullopt;
  return surrogate->SetObjectData(info);
}

}  // namespace game
