/*
 * Converts save records to JSON and back, strictly on the way in. RecordFromJson hands the kind
 * and the JSON to FromJson, which builds the record through small checking helpers. Each helper
 * carries the path of the value it is reading, and the first mistake throws a JsonError that
 * RecordFromJson turns into an error text. RecordToJson goes the other way with one visitor
 * overload per record type. Field names are spelled out separately in both directions, so a change
 * to one needs the same change in the other.
 */
#include "persistence/save_json.h"

#include <charconv>
#include <limits>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Thrown by Fail and caught in RecordFromJson, so it does not leave this code.
struct JsonError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message) { throw JsonError{path + ": " + message}; }

// Returns a reference into object, valid only as long as that JSON lives. Callers run OnlyFields
// first, which makes sure that it is an object.
const Json& Field(const Json& object, const char* name, const std::string& path) {
  auto it = object.find(name);
  if (it == object.end()) Fail(path, std::string("missing field \"") + name + "\"");
  return *it;
}

// Rejects fields that are not in names, so a misspelled field is an error and not silently
// ignored. It does not notice a missing field; Field does that when the value is read.
void OnlyFields(const Json& object, std::initializer_list<const char*> names, const std::string& path) {
  if (!object.is_object()) Fail(path, "expected an object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* name : names) known = known || it.key() == name;
    if (!known) Fail(path, "unknown field \"" + it.key() + "\"");
  }
}

// Accepts negative numbers, but not fractions or numbers written like 3.0, which the library holds
// as floating point. A value outside the range fails and is never wrapped.
std::int32_t Int32Of(const Json& value, const std::string& path) {
  if (!value.is_number_integer()) Fail(path, "expected a whole number");
  // The library's parser keeps non-negative integers as unsigned and negative ones as signed.
  // Reading the unsigned kind as 64-bit unsigned keeps a huge value from turning negative and
  // passing the range check.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail(path, "out of the Int32 range");
    return static_cast<std::int32_t>(v);
  }
  const auto v = value.get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    Fail(path, "out of the Int32 range");
  }
  return static_cast<std::int32_t>(v);
}

std::int32_t KeyOf(const std::string& key, const std::string& path) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" gives 12 without an error;
  // comparing end with the end of the key rejects it. A leading plus sign or space fails, while a
  // minus sign is accepted.
  if (ec != std::errc() || end != key.data() + key.size() || key.empty()) Fail(path, "key \"" + key + "\" is not an Int32");
  return value;
}

// Keeps the order and any duplicates: in a purchase record [5, 5] means that item 5 was bought
// twice. An empty array is accepted.
nrbf::List<std::int32_t> IdsOf(const Json& object, const std::string& path) {
  OnlyFields(object, {"itemIds"}, path);
  const Json& ids = Field(object, "itemIds", path);
  if (!ids.is_array()) Fail(path + ".itemIds", "expected an array");
  nrbf::List<std::int32_t> list;
  for (std::size_t i = 0; i < ids.size(); ++i) list.Add(Int32Of(ids[i], path + ".itemIds[" + std::to_string(i) + "]"));
  return list;
}

Json IdsJson(const nrbf::List<std::int32_t>& ids) {
  Json array = Json::array();
  for (std::int32_t id : ids) array.push_back(id);
  return Json{{"itemIds", std::move(array)}};
}

// Reads an object whose keys are numbers in text form. The value callback receives each entry's
// JSON and its path, so nested maps report the full way down to a mistake.
template <class V, class F>
nrbf::Dictionary<std::int32_t, V> IntMapOf(const Json& object, const std::string& path, F value) {
  if (!object.is_object()) Fail(path, "expected an object");
  nrbf::Dictionary<std::int32_t, V> map;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string at = path + "." + it.key();
    // Different texts can name the same number: "7" and "07" both become 7, and the second one
    // fails here instead of replacing the first.
    if (!map.Add(KeyOf(it.key(), at), value(it.value(), at))) Fail(at, "the key appears twice");
  }
  return map;
}

// FromJson adds the lists in this order, whatever order the JSON has them in. The names are also
// the keys under which the restaurant looks its lists up.
constexpr const char* kRestaurantKeys[] = {"Walls", "Floors", "Ceilings", "PlacedItems", "KitchenEquipment"};

// Builds the record for one kind, matched exactly and with upper and lower case distinct. All
// fields of a kind are required. Only shape and Int32 range are checked here, so a negative cash
// or count passes.
SavedObject FromJson(std::string_view kind, const Json& json) {
  if (kind == "profile") {
    OnlyFields(json, {"playerCash", "playerLevel", "playerName", "currentXps"}, "profile");
    PlayerDynamicData profile;
    profile.playerCash = Int32Of(Field(json, "playerCash", "profile"), "profile.playerCash");
    profile.playerLevel = Int32Of(Field(json, "playerLevel", "profile"), "profile.playerLevel");
    const Json& name = Field(json, "playerName", "profile");
    if (!name.is_string()) Fail("profile.playerName", "expected a string");
    profile.playerName = name.get<std::string>();
    profile.currentXps = Int32Of(Field(json, "currentXps", "profile"), "profile.currentXps");
    return profile;
  }
  if (kind == "purchases") {
    OnlyFields(json, {"purchasedCategories"}, "purchases");
    PurchasedCategory record;
    // Two nested maps, category and then subcategory, each ending in a list of ids. A text in
    // place of the second id of subcategory 2 in category 0 is reported at
    // purchases.purchasedCategories.0.purcahsedSubCategories.2.itemIds[1].
    record.purchasedCategories = IntMapOf<PurchasedSubCategory>(
        Field(json, "purchasedCategories", "purchases"), "purchases.purchasedCategories",
        [](const Json& sub, const std::string& path) {
          OnlyFields(sub, {"purcahsedSubCategories"}, path);
          PurchasedSubCategory category;
          category.purcahsedSubCategories = IntMapOf<PurchasedItems>(
              Field(sub, "purcahsedSubCategories", path), path + ".purcahsedSubCategories",
              [](const Json& items, const std::string& at) { return PurchasedItems{IdsOf(items, at)}; });
          return category;
        });
    return record;
  }
  if (kind == "restaurant-data") {
    OnlyFields(json, {"Walls", "Floors", "Ceilings", "PlacedItems", "KitchenEquipment"}, "restaurant-data");
    RestaurantDataMap map;
    for (const char* key : kRestaurantKeys) {
      RestaurantPlacedItems items;
      items.itemIds = IdsOf(Field(json, key, "restaurant-data"), std::string("restaurant-data.") + key);
      map.Add(key, std::move(items));
    }
    return map;
  }
  if (kind == "restaurant-props") {
    OnlyFields(json, {"trashCleanCount", "stainsCleanCount", "groceryItems"}, "restaurant-props");
    RestaurantDynamicProps props;
    props.trashCleanCount = Int32Of(Field(json, "trashCleanCount", "restaurant-props"), "restaurant-props.trashCleanCount");
    props.stainsCleanCount = Int32Of(Field(json, "stainsCleanCount", "restaurant-props"), "restaurant-props.stainsCleanCount");
    // Int32Of already has the shape of the value callback, so it is passed as it is.
    props.groceryItems = IntMapOf<std::int32_t>(Field(json, "groceryItems", "restaurant-props"),
                                                "restaurant-props.groceryItems", Int32Of);
    return props;
  }
  if (kind == "career-progress") {
    OnlyFields(json, {"daysPlayed"}, "career-progress");
    return CareerProgress{Int32Of(Field(json, "daysPlayed", "career-progress"), "career-progress.daysPlayed")};
  }
  // Also ends the function for the compiler: Fail is marked noreturn, so no return is needed after
  // it.
  Fail(std::string(kind), "unknown kind (profile, purchases, restaurant-data, restaurant-props or career-progress)");
}

}  // namespace

// std::visit needs an overload for every type the variant can hold, so a type added to SavedObject
// needs one here, and a branch in FromJson to be read back.
nlohmann::ordered_json RecordToJson(const SavedObject& record) {
  struct Visitor {
    Json operator()(const PlayerDynamicData& p) const {
      return Json{{"playerCash", p.playerCash}, {"playerLevel", p.playerLevel}, {"playerName", p.playerName},
                  {"currentXps", p.currentXps}};
    }
    // JSON object keys are text, so the numeric ids go through to_string and KeyOf turns them
    // back. The ordered JSON type keeps entries in the order ForEach gives them.
    Json operator()(const PurchasedCategory& record) const {
      Json categories = Json::object();
      record.purchasedCategories.ForEach([&](std::int32_t category, const PurchasedSubCategory& sub) {
        Json subs = Json::object();
        sub.purcahsedSubCategories.ForEach(
            [&](std::int32_t id, const PurchasedItems& items) { subs[std::to_string(id)] = IdsJson(items.itemIds); });
        categories[std::to_string(category)] = Json{{"purcahsedSubCategories", std::move(subs)}};
      });
      return Json{{"purchasedCategories", std::move(categories)}};
    }
    Json operator()(const RestaurantDataMap& map) const {
      Json out = Json::object();
      map.ForEach([&](const std::string& key, const RestaurantPlacedItems& items) { out[key] = IdsJson(items.itemIds); });
      return out;
    }
    Json operator()(const RestaurantDynamicProps& props) const {
      Json stock = Json::object();
      props.groceryItems.ForEach([&](std::int32_t id, std::int32_t count) { stock[std::to_string(id)] = count; });
      return Json{{"trashCleanCount", props.trashCleanCount}, {"stainsCleanCount", props.stainsCleanCount},
                  {"groceryItems", std::move(stock)}};
    }
    Json operator()(const CareerProgress& progress) const { return Json{{"daysPlayed", progress.daysPlayed}}; }
  };
  return std::visit(Visitor{}, record);
}

// On success the record is set and the error is empty; on failure there is no record, not even a
// partly filled one.
RecordFromJsonResult RecordFromJson(std::string_view kind, const nlohmann::ordered_json& json) {
  try {
    return {FromJson(kind, json), {}};
  } catch (const JsonError& e) {
    // A JsonError names the path of the value. The library's own exceptions, caught next, bring
    // only their own text; exceptions of other types pass through to the caller.
    return {std::nullopt, e.message};
  } catch (const nlohmann::json::exception& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace game
