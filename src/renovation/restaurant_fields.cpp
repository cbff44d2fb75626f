/*
 * Converts restaurants and their placement slots to and from JSON through one field table per
 * type. The codec functions at the end hand their table to shared helpers that read, write or
 * visit references. Most fields are listed by name and member; the slot's category and the two
 * containers have hand-made entries because their authored form differs from the type of the
 * member.
 */
#include "renovation/restaurant_fields.h"

#include "core/catalogue.h"
#include "renovation/restaurant_paint.h"

namespace platform {
namespace {


// The slot's category, authored by name ("Furniture") or number, kept as its number.
FieldEntry<game::ResturantPlacableItems> CategoryEntry() {
  // The member is a plain number while the codec works on the enum, so reading goes through a
  // local value and writing casts back. A failed read returns before the slot is touched.
  FieldEntry<game::ResturantPlacableItems> e;
  e.name = "categoryName";
  e.read = [](game::ResturantPlacableItems& s, const Json& j, LoadContext& ctx) {
    game::CategoryName category{};
    if (!FieldCodec<game::CategoryName>::Read(j, category, ctx)) return false;
    s.categoryName = static_cast<std::int32_t>(category);
    return true;
  };
  e.write = [](const game::ResturantPlacableItems& s) {
    return FieldCodec<game::CategoryName>::Write(static_cast<game::CategoryName>(s.categoryName));
  };
  e.copy = [](game::ResturantPlacableItems& to, const game::ResturantPlacableItems& from) {
    to.categoryName = from.categoryName;
  };
  return e;
}

// Built on the first call and shared afterwards, so it does not depend on the order in which
// global objects are initialized.
const FieldTable<game::ResturantPlacableItems>& SlotFields() {
  static const FieldTable<game::ResturantPlacableItems> table = [] {
    FieldTable<game::ResturantPlacableItems> t;
    t.entries.push_back(CategoryEntry());
    using S = game::ResturantPlacableItems;
    t.Field("subCatId", &S::subCatId)
        .Field("itemId", &S::itemId)
        .Field("indicatorPos", &S::indicatorPos)
        .Field("placeObjectRef", &S::placeObjectRef)
        .Field("taskId", &S::taskId);
    return t;
  }();
  return table;
}

// A container authored as a template name; the field holds the template until start-up puts
// the instantiated container in its place.
FieldEntry<game::Restaurant> ContainerEntry(std::string name, ObjectRef<SceneObject> game::Restaurant::*member) {
  // The member pointer is captured by value, so the lambdas stay valid after this function returns
  // and one function can serve both containers.
  FieldEntry<game::Restaurant> e;
  e.name = std::move(name);
  e.read = [member](game::Restaurant& r, const Json& j, LoadContext& ctx) {
    TemplateRef ref;
    if (!FieldCodec<TemplateRef>::Read(j, ref, ctx)) return false;
    // Stores a reference to the template object itself; nothing is instantiated while loading.
    r.*member = ref.object.get();
    return true;
  };
  // The counterpart of read: a set container is written as its object's name, an empty one as JSON
  // null.
  e.write = [member](const game::Restaurant& r) { return (r.*member) ? Json((r.*member)->name()) : Json(nullptr); };
  // Copies the reference, so both restaurants then point to the same object.
  e.copy = [member](game::Restaurant& to, const game::Restaurant& from) { to.*member = from.*member; };
  return e;
}

const FieldTable<game::Restaurant>& RestaurantFieldTable() {
  static const FieldTable<game::Restaurant> table = [] {
    FieldTable<game::Restaurant> t;
    using R = game::Restaurant;
    t.Field("placableItems", &R::placableItems)
        .Field("placableKitchenEquipments", &R::placableKitchenEquipments)
        .Field("wallRvTrigger", &R::wallRvTrigger)
        .Field("walls", &R::walls)
        .Field("floorRvTriggers", &R::floorRvTriggers)
        .Field("floors", &R::floors)
        .Field("ceillingRvTrigger", &R::ceillingRvTrigger)
        .Field("ceilings", &R::ceilings)
        .Field("trashRvTriggers", &R::trashRvTriggers)
        .Field("wallStainsRvTrigger", &R::wallStainsRvTrigger)
        .Field("resturantID", &R::resturantID)
        .Field("resturantName", &R::resturantName)
        .Field("floorDustPrefab", &R::floorDustPrefab)
        .Field("trashObjectParent", &R::trashObjectParent);
    // These two members are object references, but their data names a template. Listing them with
    // Field would pick the codec by member type, so they get their own entries.
    t.entries.push_back(ContainerEntry("trashObjectsPrefab", &R::trashObjectsPrefab));
    t.entries.push_back(ContainerEntry("wallStainsPrefab", &R::wallStainsPrefab));
    return t;
  }();
  return table;
}

}  // namespace

// Reading, writing and visiting must go through the same table; a field added to SlotFields then
// reaches all three without changes here.
bool FieldCodec<game::ResturantPlacableItems>::Read(const Json& j, game::ResturantPlacableItems& out,
                                                     LoadContext& ctx) {
  return ReadWithTable(SlotFields(), j, out, ctx);
}
Json FieldCodec<game::ResturantPlacableItems>::Write(const game::ResturantPlacableItems& v) {
  return WriteWithTable(SlotFields(), v);
}
void FieldCodec<game::ResturantPlacableItems>::VisitRefs(game::ResturantPlacableItems& v, const RefVisitor& visit) {
  VisitWithTable(SlotFields(), v, visit);
}

// Follows the slot codec's pattern with the restaurant's table, so a new restaurant field belongs
// in RestaurantFieldTable and not in these functions.
bool FieldCodec<game::Restaurant>::Read(const Json& j, game::Restaurant& out, LoadContext& ctx) {
  return ReadWithTable(RestaurantFieldTable(), j, out, ctx);
}
Json FieldCodec<game::Restaurant>::Write(const game::Restaurant& v) { return WriteWithTable(RestaurantFieldTable(), v); }
void FieldCodec<game::Restaurant>::VisitRefs(game::Restaurant& v, const RefVisitor& visit) {
  VisitWithTable(RestaurantFieldTable(), v, visit);
}

}  // namespace platform
