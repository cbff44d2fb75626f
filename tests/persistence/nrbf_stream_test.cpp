// The save streams, byte for byte and record by record, and the reader's defences.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/binary_formatter.h"
#include "persistence/nrbf/byte_writer.h"
#include "persistence/nrbf/graph_json.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/nrbf/stream_writer.h"
#include "persistence/nrbf/type_names.h"
#include "persistence_test_util.h"

namespace game {
namespace {

using nrbf::ObjectKind;
using persistence_test::ReadHexFixture;

// Checks the save format at two levels. BinaryFormatter turns a game record into a graph and bytes
// and back, while nrbf::WriteStream and nrbf::ReadStream know only graphs. Sample records are
// compared with golden bytes, read back whole, or opened as a graph to see how lists and maps are
// stored. Bad input is made at either level: broken bytes have to be refused by the reader, and a
// graph that is well formed but wrong has to pass it and be refused by Deserialize.
PurchasedCategory TwoCategories() {
  // Bought: category 0 / sub-category 1 item 3 twice, then category 1 / sub-category 2 item 7.
  PurchasedCategory record;
  PurchasedSubCategory first;
  first.purcahsedSubCategories.Add(1, PurchasedItems{{3, 3}});
  record.purchasedCategories.Add(0, std::move(first));
  PurchasedSubCategory second;
  second.purcahsedSubCategories.Add(2, PurchasedItems{{7}});
  record.purchasedCategories.Add(1, std::move(second));
  return record;
}

// The golden stream in restaurant_props.hex holds exactly these values, so a change here needs a
// new fixture. The round-trip test also relies on key 1 being added before key 5.
RestaurantDynamicProps SomeProps() {
  RestaurantDynamicProps props;
  props.trashCleanCount = 5;
  props.stainsCleanCount = 2;
  props.groceryItems.Add(1, 10);
  props.groceryItems.Add(5, 4);
  return props;
}

// Has no golden stream: it serves the round trip and the capacity test. Walls is added first,
// which the capacity test relies on to find its list.
RestaurantDataMap SomeRestaurant() {
  RestaurantDataMap map;
  RestaurantPlacedItems walls(12);
  walls.itemIds.Set(3, 2);
  map.Add("Walls", walls);
  map.Add("Floors", RestaurantPlacedItems(8));
  map.Add("Ceilings", RestaurantPlacedItems(8));
  map.Add("PlacedItems", RestaurantPlacedItems(6));
  map.Add("KitchenEquipment", RestaurantPlacedItems(0));  // an empty list: capacity 0
  return map;
}

// EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
// failure the bytes still go to the caller.
std::vector<std::uint8_t> Bytes(const SavedObject& record) {
  auto stream = BinaryFormatter().Serialize(record);
  EXPECT_TRUE(stream.ok()) << stream.error;
  return stream.bytes;
}

// The fixtures walk every byte in their comments; the streams must match them exactly.
TEST(SaveStreamTest, ProfilePurchasesPropsAndCareerMatchTheirGoldenStreams) {
  PlayerDynamicData profile;
  // 1250 is 0x04E2 and the career's 300 is 0x012C: both need two bytes, so a wrong byte order
  // would show.
  profile.playerCash = 1250;
  profile.playerLevel = 3;
  profile.playerName = "Ann";
  profile.currentXps = 40;
  EXPECT_EQ(Bytes(profile), ReadHexFixture("profile.hex"));
  EXPECT_EQ(Bytes(TwoCategories()), ReadHexFixture("purchases.hex"));
  EXPECT_EQ(Bytes(SomeProps()), ReadHexFixture("restaurant_props.hex"));
  EXPECT_EQ(Bytes(CareerProgress{300}), ReadHexFixture("career_progress.hex"));
}

TEST(SaveStreamTest, EveryRecordRoundTripsWithCapacitiesAndCounters) {
  PlayerDynamicData profile;
  profile.playerName = "Zoë's diner";  // UTF-8 survives
  profile.playerCash = -20;
  RestaurantDynamicProps props = SomeProps();
  props.groceryItems.Remove(1);
  props.groceryItems.Add(6, 3);  // takes the freed slot: order 6, 5

  // The formatter carries a day count of -1 unchanged; refusing counts below zero is left to
  // LoadCareerProgress.
  const std::vector<SavedObject> records = {profile, TwoCategories(), SomeRestaurant(), props, CareerProgress{-1}};
  for (const auto& record : records) {
    SCOPED_TRACE(SavedObjectKind(record));
    auto back = BinaryFormatter().Deserialize(Bytes(record));
    ASSERT_TRUE(back.object) << back.error;
    EXPECT_TRUE(*back.object == record);
  }
  auto back = BinaryFormatter().Deserialize(Bytes(props));
  const auto& stock = std::get<RestaurantDynamicProps>(*back.object).groceryItems;
  // Removing key 1 frees the first slot and key 6 moves into it, ahead of key 5. Adding at the end
  // instead would give 5, 6.
  EXPECT_EQ(stock.Pairs(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 3}, {5, 4}}));
}

// Gives the first match in index order, or nullopt. A prefix is enough because a generic type's
// name goes on with its type arguments. Callers keep the read result alive while they use the
// view.
std::optional<nrbf::ObjectView> FindClass(const nrbf::ReadGraph& graph, std::string_view prefix) {
  for (nrbf::ObjectIndex i = 0; i < graph.size(); ++i) {
    const nrbf::ObjectView object = graph.at(i);
    if (object.kind() == ObjectKind::Class && object.typeName().starts_with(prefix)) return object;
  }
  return std::nullopt;
}

// Set replaces the value under the first key, so the first list in the graph is the one with three
// items. Its array is written at full capacity, and _size tells how many of the slots are in use.
TEST(SaveStreamTest, AListOfThreeWithCapacityFourKeepsAllFourSlots) {
  RestaurantDataMap map = SomeRestaurant();
  RestaurantPlacedItems three;
  three.itemIds = {4, 5, 6};
  map.Set("Walls", three);
  auto read = nrbf::ReadStream(Bytes(map));
  ASSERT_TRUE(read.ok()) << read.error;
  const auto list = FindClass(*read.graph, "System.Collections.Generic.List`1");
  ASSERT_TRUE(list);
  // The member holds a link, not the array itself; the link's index leads to the array in the same
  // graph.
  const auto items = read.graph->at(std::get<nrbf::Link>(list->FindMember("_items")->value).index);
  EXPECT_EQ(items.PrimitiveCount(), 4u);
  EXPECT_EQ(std::get<nrbf::PrimitiveValue>(list->FindMember("_size")->value), nrbf::PrimitiveValue{3});

  auto back = BinaryFormatter().Deserialize(Bytes(map));
  const auto& walls = std::get<RestaurantDataMap>(*back.object).Find("Walls")->itemIds;
  EXPECT_EQ(std::vector<std::int32_t>(walls.begin(), walls.end()), (std::vector<std::int32_t>{4, 5, 6}));
  // The capacity comes back from the length of the stored array: working it out from the three
  // items would lose the spare slot.
  EXPECT_EQ(walls.capacity(), 4u);
}

TEST(SaveStreamTest, AMapThatNeverHeldAnEntryHasNoBucketsAndNoPairs) {
  RestaurantDynamicProps props;
  auto read = nrbf::ReadStream(Bytes(props));
  ASSERT_TRUE(read.ok()) << read.error;
  const auto map = FindClass(*read.graph, "System.Collections.Generic.Dictionary`2");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->MemberCount(), 3u);
  EXPECT_EQ(map->MemberAt(2).name, "HashSize");
  EXPECT_EQ(std::get<nrbf::PrimitiveValue>(map->MemberAt(2).value), nrbf::PrimitiveValue{0});
  // The pairs member is left out altogether, not written as null or as an empty array.
  EXPECT_FALSE(map->FindMember("KeyValuePairs"));

  auto back = BinaryFormatter().Deserialize(Bytes(props));
  ASSERT_TRUE(back.object) << back.error;
  EXPECT_TRUE(std::get<RestaurantDynamicProps>(*back.object).groceryItems.empty());

  // Filled and emptied, a map keeps its buckets and writes an empty pair array.
  props.groceryItems.Add(2, 1);
  props.groceryItems.Remove(2);
  back = BinaryFormatter().Deserialize(Bytes(props));
  ASSERT_TRUE(back.object) << back.error;
  // The first Add made 3 buckets and Remove does not give them back.
  EXPECT_EQ(std::get<RestaurantDynamicProps>(*back.object).groceryItems.HashSize(), 3);
}

// The bucket counts reach the stream as HashSize and the list capacities as array lengths, so a
// different growth rule would change the saved bytes.
TEST(SaveStreamTest, MapsAndListsGrowAsTheirDotNetCounterpartsDo) {
  nrbf::Dictionary<std::int32_t, std::int32_t> map;
  std::vector<std::pair<int, int>> sizes;  // (count, bucket count) where it changes
  for (int i = 1; i <= 500; ++i) {
    map.Add(i, i);
    // Notes only the entry that made the bucket count change.
    if (sizes.empty() || sizes.back().second != map.HashSize()) sizes.emplace_back(i, map.HashSize());
  }
  // A full map doubles its bucket count and takes the next prime from its table: the 4th entry
  // finds 3 buckets full, and 6 becomes 7; the 8th turns 14 into 17; the 18th turns 34 into 37.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1, 3}, {4, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}, {432, 919}}));
  // One step for each Add, and none extra when the map grows.
  EXPECT_EQ(map.version(), 500);

  nrbf::List<std::int32_t> list;
  std::vector<std::size_t> capacities;
  for (int i = 0; i < 9; ++i) {
    list.Add(i);
    capacities.push_back(list.capacity());
  }
  // The first item makes room for 4, and a full list doubles: the 5th item brings 8, the 9th
  // brings 16.
  EXPECT_EQ(capacities, (std::vector<std::size_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
}

// Every kind of value the format has, through the writer and back through the reader's compact
// graph: primitives of each type as members, boxed and raw items, runs of nulls, strings written in
// place and referenced again, a value type in place, variable-size primitive arrays, a rectangular
// array; and the dump of it laid out as dump(2) lays out JSON.
TEST(SaveStreamTest, EveryKindOfValueReadsBackAsWritten) {
  using nrbf::Link;
  using nrbf::MemberType;
  using nrbf::Null;
  using nrbf::PrimitiveValue;
  using nrbf::Value;
  // One value for each of the 15 primitive types. The Int64, DateTime and UInt64 values have bits
  // set above the low 32, so a value cut short would not compare equal.
  const std::vector<PrimitiveValue> primitives = {
      true, std::uint8_t{200}, nrbf::Char{u'ж'}, nrbf::Decimal{"-12.50"}, 0.1, std::int16_t{-5}, std::int32_t{-7},
      std::int64_t{-1} << 40, std::int8_t{-128}, 1.5f, nrbf::TimeSpan{123456789}, nrbf::DateTime{(1ull << 62) | 5},
      std::uint16_t{65535}, std::uint32_t{4000000000u}, std::uint64_t{1} << 63};

  // The graph is built from the leaves up: Add returns the index that a Link needs, so each object
  // is added before the one that points to it, and the root comes last.
  nrbf::Graph graph;
  const std::string lib(BinaryFormatter::kGameLibrary);
  const auto text = graph.Add(nrbf::Object::MakeString("hi"));
  // The last argument makes Point a value type, which is written inside the array that holds it;
  // inlineRecord is checked for this further down.
  const auto point = graph.Add(nrbf::Object::MakeClass(
      "Point", lib, {{"x", MemberType::Primitive(nrbf::PrimitiveType::Int32), PrimitiveValue{3}}}, true));
  const std::vector<Value> items = {Null{}, Null{}, Null{}, PrimitiveValue{2.5}, Link{text}, Null{}, Link{text}, Link{point}};
  const auto mixed = graph.Add(nrbf::Object::MakeRecordArray(MemberType::Object(), items));
  nrbf::Object chars;
  // These characters take 1, 2 and 3 bytes in UTF-8, so an item's place cannot be worked out from
  // its index.
  chars.kind = ObjectKind::PrimitiveArray;
  chars.itemPrimitive = nrbf::PrimitiveType::Char;
  chars.values = {nrbf::Char{u'a'}, nrbf::Char{u'ж'}, nrbf::Char{u'€'}};
  // Starts as a copy of the char array, then gets its own item type and values. Decimals are
  // stored as text, so their sizes differ too.
  nrbf::Object decimals = chars;
  decimals.itemPrimitive = nrbf::PrimitiveType::Decimal;
  decimals.values = {nrbf::Decimal{"1"}, nrbf::Decimal{"0.001"}};
  nrbf::Object grid = nrbf::Object::MakeRecordArray(MemberType::Primitive(nrbf::PrimitiveType::Int16), {});
  grid.arrayType = nrbf::BinaryArrayType::Rectangular;
  // 2 by 3 makes six cells, and exactly six items are added below. They lie in one flat list
  // beside the lengths.
  grid.lengths = {2, 3};
  for (std::int16_t v = 1; v <= 6; ++v) grid.items.push_back(PrimitiveValue{v});
  std::vector<nrbf::Member> members;
  for (const auto& value : primitives) {
    // Each type occurs once, so the names made from them are unique.
    members.push_back({std::string("a") + nrbf::PrimitiveTypeName(nrbf::TypeOf(value)),
                       MemberType::Primitive(nrbf::TypeOf(value)), value});
  }
  members.push_back({"boxed", MemberType::Object(), PrimitiveValue{nrbf::Decimal{"7"}}});
  members.push_back({"nothing", MemberType::String(), Null{}});
  members.push_back({"mixed", MemberType{nrbf::BinaryType::ObjectArray, nrbf::PrimitiveType::Int32, {}, {}}, Link{mixed}});
  members.push_back({"chars", MemberType::Object(), Link{graph.Add(chars)}});
  members.push_back({"decimals", MemberType::Object(), Link{graph.Add(decimals)}});
  members.push_back({"grid", MemberType::Object(), Link{graph.Add(grid)}});
  graph.root = graph.Add(nrbf::Object::MakeClass("Everything", lib, members));

  auto stream = nrbf::WriteStream(graph);
  ASSERT_TRUE(stream.ok()) << stream.error;
  auto read = nrbf::ReadStream(stream.bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const nrbf::ObjectView root = read.graph->at(read.graph->root);
  ASSERT_EQ(root.MemberCount(), members.size());
  std::size_t i = 0;
  for (nrbf::MemberCursor cursor = root.Members(); cursor.Next(); ++i) {
    SCOPED_TRACE(members[i].name);
    EXPECT_EQ(cursor.member().name, members[i].name);
    EXPECT_TRUE(cursor.member().type.ToMemberType() == members[i].type);
    // The <= is meant: indices 0 to 14 are the primitives and 15 is the boxed decimal. Links are
    // not compared here, since the reader numbers objects by itself; they are followed by member
    // name below.
    if (i <= primitives.size()) {
      EXPECT_EQ(cursor.member().value, members[i].value);
    }
  }
  // Follows a member's link to the object it points to; the member has to exist and hold a link.
  auto target = [&](const char* member) { return read.graph->at(std::get<Link>(root.FindMember(member)->value).index); };

  // The three nulls are one run; the string is in place first and a reference after.
  nrbf::ItemCursor cursor = target("mixed").Items();
  std::vector<std::pair<std::uint32_t, bool>> steps;
  std::vector<Value> values;
  while (cursor.Next()) {
    steps.emplace_back(cursor.count(), cursor.reference());
    values.push_back(cursor.value());
  }
  // Eight items come out in six steps: a run of three nulls, 2.5, the string, a null, the string
  // again as a reference, and the Point. The counts add up to 8, which is what ItemCount gives.
  EXPECT_EQ(steps, (std::vector<std::pair<std::uint32_t, bool>>{{3, false}, {1, false}, {1, false}, {1, false}, {1, true}, {1, false}}));
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[1], Value{PrimitiveValue{2.5}});
  EXPECT_EQ(read.graph->at(std::get<Link>(values[2]).index).text(), "hi");
  // Both occurrences link to one object; only the reference flag tells them apart.
  EXPECT_EQ(values[4], values[2]);
  const nrbf::ObjectView inPlace = read.graph->at(std::get<Link>(values[5]).index);
  EXPECT_TRUE(inPlace.inlineRecord());
  EXPECT_EQ(inPlace.typeName(), "Point");
  EXPECT_EQ(inPlace.FindMember("x")->value, Value{PrimitiveValue{3}});
  EXPECT_EQ(target("mixed").ItemCount(), items.size());

  for (const auto& [member, expected] : {std::pair{"chars", &chars.values}, std::pair{"decimals", &decimals.values}}) {
    const nrbf::ObjectView array = target(member);
    std::vector<PrimitiveValue> back;
    for (nrbf::ItemCursor c = array.Primitives(); c.Next();) back.push_back(std::get<PrimitiveValue>(c.value()));
    EXPECT_EQ(back, *expected) << member;
    EXPECT_EQ(array.PrimitiveCount(), expected->size());
    // The last item is the hardest to find by index, because the items before it differ in size.
    EXPECT_EQ(array.PrimitiveAt(expected->size() - 1), expected->back());
  }
  const nrbf::ObjectView grid2 = target("grid");
  EXPECT_EQ(grid2.lengths(), (std::vector<std::int32_t>{2, 3}));
  std::vector<Value> cells;
  for (nrbf::ItemCursor c = grid2.Items(); c.Next();) cells.push_back(c.value());
  EXPECT_EQ(cells, grid.items);

  std::ostringstream dump;
  nrbf::WriteGraphJson(*read.graph, dump);
  const auto json = nlohmann::ordered_json::parse(dump.str());
  // ordered_json keeps the keys in the order they were read. Plain json would sort them, and the
  // text would no longer match.
  EXPECT_EQ(json.dump(2), dump.str());
  const auto& shown = json["records"][1]["items"];  // the object array follows the root
  // The dump writes the run of nulls as three entries, so these indices are those of `items`: 4
  // and 6 are the string, 7 is the Point.
  EXPECT_EQ(shown[6], shown[4]);                      // a string referenced again is shown again
  EXPECT_EQ(shown[4]["value"], "hi");
  EXPECT_EQ(shown[7]["members"][0]["value"], 3);
}

// --- The reader against damaged and hostile streams ---

struct Stream {
  // Declared before the writer that is built on it, as members are initialised in this order. The
  // methods below return the stream itself, so calls can be chained and the bytes copied out at
  // the end.
  std::vector<std::uint8_t> bytes;
  nrbf::ByteWriter w{bytes};
  // One type byte and four Int32s make 17 bytes, the offset WithoutLibrary counts on. It names
  // object 1 as the root, so the record that follows takes id 1.
  Stream& Header() {
    w.U8(0);
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    return *this;
  }
  // Takes id 2, which NestedA uses for its library. An object in the same stream needs another id.
  Stream& Library() {
    w.U8(0x0C);
    w.I32(2);
    w.LengthPrefixed(BinaryFormatter::kGameLibrary);
    return *this;
  }
  // Class record "A" with one member "a" of class A, written in place: nests forever.
  Stream& NestedA(int id, bool first) {
    if (first) {
      w.U8(0x05);
      w.I32(id);
      w.LengthPrefixed("A");
      w.I32(1);
      w.LengthPrefixed("a");
      w.U8(4);
      w.LengthPrefixed("A");
      // The first 2 is the library of the member's class, the second that of the record's own
      // class.
      w.I32(2);
      w.I32(2);
    } else {
      w.U8(0x01);
      w.I32(id);
      // Reuses the layout of object 1 instead of repeating it, so the first record has to be
      // written with id 1. Each further level costs only 9 bytes.
      w.I32(1);
    }
    return *this;
  }
  Stream& Raw(std::initializer_list<std::uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
};

// Replaces everything from `at` to the end, not just as many bytes as `with` has, so `with` must
// bring its own end record if the stream is to have one. With `at` equal to the size it only
// appends.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at, std::vector<std::uint8_t> with) {
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  bytes.insert(bytes.end(), with.begin(), with.end());
  return bytes;
}

// The stream with its library record (right after the 17-byte header) taken out.
std::vector<std::uint8_t> WithoutLibrary(std::vector<std::uint8_t> bytes) {
  // Type byte, id, length prefix and name. A single byte for the prefix is right only while the
  // library name is shorter than 128 bytes.
  const std::size_t length = 1 + 4 + 1 + BinaryFormatter::kGameLibrary.size();
  bytes.erase(bytes.begin() + 17, bytes.begin() + 17 + static_cast<std::ptrdiff_t>(length));
  return bytes;
}

TEST(SaveStreamTest, EveryTruncationOfAValidStreamIsDamage) {
  const auto full = Bytes(TwoCategories());
  // Begins with the empty stream and ends with the one that lacks nothing but its end record.
  for (std::size_t n = 0; n < full.size(); ++n) {
    auto read = nrbf::ReadStream(std::span(full.data(), n));
    ASSERT_FALSE(read.ok()) << "prefix of " << n << " bytes read as whole";
  }
}

TEST(SaveStreamTest, HostileStreamsFailWithAReason) {
  const auto profile = ReadHexFixture("profile.hex");
  // The 9 bytes are the type, a four-byte id, the length and three letters: a longer name in the
  // fixture would move this offset.
  const std::size_t nameAt = profile.size() - 1 - 4 - 9;  // "06 03000000 03 'Ann'" before currentXps and 0B

  std::vector<std::uint8_t> deep = Stream().Header().Library().NestedA(1, true).bytes;
  // Ids run from 3 to 10002, giving 10,000 levels below the first; 2 is skipped because the
  // library has it. The null and the end record after the loop complete the stream, so depth is
  // the only thing left to object to.
  for (int i = 3; i < 10003; ++i) {
    auto more = Stream().NestedA(i, false).bytes;
    deep.insert(deep.end(), more.begin(), more.end());
  }
  deep.push_back(0x0A);
  deep.push_back(0x0B);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A fragment of the expected message, so that a stream refused for another reason fails the
    // test.
    const char* reason;
  };
  // Numbers are little-endian: F0 FF FF 7F claims 2,147,483,632 items, and the string length FF FF
  // FF FF 07, seven bits to a byte, is 2,147,483,647. Reference 0x63 is id 99, which nothing
  // defines, while id 2 belongs to the library: it cannot be referenced as an object or given to
  // one. In the overrun case a run of 5 nulls meets an array of 2 slots. C3 opens a two-byte UTF-8
  // character, which 28 cannot finish.
  const std::vector<Case> cases = {
      {"zero-length file", {}, "ends inside"},
      {"string with a 2 GiB length", Patched(profile, nameAt, {0x06, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "too long"},
      {"int array longer than the file",
       Stream().Header().Raw({0x0F, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F, 0x08, 0x0B}).bytes, "longer than the stream"},
      {"two billion null strings in 14 bytes",
       Stream().Header().Raw({0x11, 1, 0, 0, 0, 0xC7, 0xFF, 0xFF, 0x7F, 0x0E, 0xC7, 0xFF, 0xFF, 0x7F, 0x0B}).bytes,
       "more slots"},
      {"dangling reference", Patched(profile, nameAt, {0x09, 0x63, 0, 0, 0, 40, 0, 0, 0, 0x0B}), "not in the stream"},
      {"reference to a library", Patched(profile, nameAt, {0x09, 2, 0, 0, 0, 40, 0, 0, 0, 0x0B}), "not in the stream"},
      {"duplicate object id", Patched(profile, nameAt, {0x06, 2, 0, 0, 0, 0x01, 'x', 40, 0, 0, 0, 0x0B}), "used twice"},
      {"unknown record type", Patched(profile, nameAt, {0x12}), "unknown record type"},
      {"records nested 10,000 deep", deep, "nest too deeply"},
      {"null run past the end of an array",
       Stream().Header().Raw({0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 5, 0x0B}).bytes, "overruns"},
      {"bytes after the end record", Patched(profile, profile.size(), {0x00}), "follow the end"},
      {"class layout named before it exists", Stream().Header().Raw({0x01, 1, 0, 0, 0, 7, 0, 0, 0, 0x0B}).bytes,
       "no earlier class"},
      {"undeclared library", WithoutLibrary(profile), "not declared"},
      {"lower-bounded array", Stream().Header().Raw({0x07, 1, 0, 0, 0, 3, 1, 0, 0, 0}).bytes, "lower bounds"},
      {"invalid UTF-8 in a string", Patched(profile, nameAt, {0x06, 3, 0, 0, 0, 0x02, 0xC3, 0x28}), "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = nrbf::ReadStream(c.bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    // The game's own entry point has to refuse the same bytes, giving no object rather than part
    // of one.
    EXPECT_FALSE(BinaryFormatter().Deserialize(c.bytes).object);
  }
}

// Streams that are valid MS-NRBF but are not a record the game wrote.
TEST(SaveStreamTest, WellFormedStreamsWithWrongContentFailWithAReason) {
  const BinaryFormatter formatter;
  struct Case {
    const char* name;
    std::function<void(nrbf::Graph&)> damage;
    const char* reason;
  };
  // Returns a reference so that a case can edit the object in place. With no match there is
  // nothing to refer to, so it throws, and GoogleTest reports that as a failure.
  auto findClass = [](nrbf::Graph& g, std::string_view prefix) -> nrbf::Object& {
    for (auto& o : g.objects)
      if (o.kind == ObjectKind::Class && o.typeName.starts_with(prefix)) return o;
    throw std::logic_error("no such class");
  };
  // Each case leaves a graph the writer still accepts. A size of 5 is more than either purchase
  // list can hold, and dropping the map's last member takes away its pairs while its bucket count
  // stays.
  const std::vector<Case> cases = {
      {"list claims more items than its array",
       [&](nrbf::Graph& g) { findClass(g, "System.Collections.Generic.List").members[1].value = nrbf::PrimitiveValue{5}; },
       "claims 5 items"},
      {"map with buckets but no pairs",
       [&](nrbf::Graph& g) { findClass(g, "System.Collections.Generic.Dictionary").members.pop_back(); }, "no key/value pairs"},
      {"the same key twice",
       [&](nrbf::Graph& g) {
         // Every pair in the graph gets key 0. The outer map held 0 and 1 and now has 0 twice; the
         // inner maps have one pair each, so they do not clash.
         for (auto& o : g.objects)
           if (o.kind == ObjectKind::Class && o.typeName.starts_with("System.Collections.Generic.KeyValuePair"))
             o.members[0].value = nrbf::PrimitiveValue{0};
       },
       "key twice"},
      {"one list shared by two sub-categories",
       [&](nrbf::Graph& g) {
         // The pointers stay good because no object is added while they are in use. The sample has
         // two PurchasedItems, and the second is made to point at the first one's list.
         std::vector<nrbf::Object*> holders;
         for (auto& o : g.objects)
           if (o.kind == ObjectKind::Class && o.typeName == "PurchasedItems") holders.push_back(&o);
         holders[1]->members[0].value = holders[0]->members[0].value;
       },
       "already used"},
      {"a root of a class the game does not save",
       [&](nrbf::Graph& g) { g.at(g.root).typeName = "Unexpected"; }, "not a record of the game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that no damage carries over to the next.
    nrbf::Graph graph = formatter.ToGraph(TwoCategories());
    c.damage(graph);
    auto stream = nrbf::WriteStream(graph);
    // Makes sure that the refusal below comes from reading the content and not from a failed
    // write.
    ASSERT_TRUE(stream.ok()) << stream.error;
    auto result = formatter.Deserialize(stream.bytes);
    EXPECT_FALSE(result.object);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(SaveStreamTest, VectorsAndRotationsGoThroughTheirSurrogatesOnly) {
  SurrogateSelector selector;
  selector.AddSurrogate(Vector3Surrogate{});
  selector.AddSurrogate(QuaternionSurrogate{});
  const BinaryFormatter withSurrogates(selector);
  const BinaryFormatter without;
  // With no surrogate registered, the result is empty.
  EXPECT_FALSE(without.EncodeVector3(glm::vec3(1.0f)));

  // A record holding a vector and a rotation, through a whole stream and back.
  nrbf::Graph graph;
  const auto v = graph.Add(*withSurrogates.EncodeVector3({1.5f, -2.0f, 3.25f}));
  // glm takes w first, so the negative part is y. The single odd sign shows if y changes place
  // with another part.
  const auto q = graph.Add(*withSurrogates.EncodeQuaternion(glm::quat(0.5f, 0.5f, -0.5f, 0.5f)));
  graph.root = graph.Add(nrbf::Object::MakeClass(
      "Pose", std::string(BinaryFormatter::kGameLibrary),
      {{"position", nrbf::MemberType::Class("Vector3", std::string(BinaryFormatter::kGameLibrary)), nrbf::Link{v}},
       {"rotation", nrbf::MemberType::Class("Quaternion", std::string(BinaryFormatter::kGameLibrary)), nrbf::Link{q}}}));
  auto read = nrbf::ReadStream(nrbf::WriteStream(graph).bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const auto root = read.graph->at(read.graph->root);
  const auto position = read.graph->at(std::get<nrbf::Link>(root.MemberAt(0).value).index);
  const auto rotation = read.graph->at(std::get<nrbf::Link>(root.MemberAt(1).value).index);
  EXPECT_LT(position.id(), 0);  // a value type, in place
  // These values have exact float forms, so plain equality is enough after the round trip.
  EXPECT_EQ(withSurrogates.DecodeVector3(position), glm::vec3(1.5f, -2.0f, 3.25f));
  EXPECT_EQ(withSurrogates.DecodeQuaternion(rotation), glm::quat(0.5f, 0.5f, -0.5f, 0.5f));
  // The same stored vector that decoded above gives nothing here: the surrogate makes the
  // difference, not the data.
  EXPECT_FALSE(without.DecodeVector3(position));
}

}  // namespace
}  // namespace game
