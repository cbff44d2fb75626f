// Writes one stream of each kind of save file into the folder given, as a starting corpus.

#include <cstdio>
#include <fstream>
#include <string>

#include "persistence/binary_formatter.h"

// Builds six small save records in memory, turns each into bytes with BinaryFormatter and writes
// them to a .meta file of its own. The folder must already exist, since opening a file does not
// create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_save_seeds DIR\n");
    return 2;
  }
  using namespace game;
  PlayerDynamicData profile;
  profile.playerName = "Ann";
  PurchasedCategory purchases;
  PurchasedSubCategory sub;
  sub.purcahsedSubCategories.Add(1, PurchasedItems{{3, 3}});
  sub.purcahsedSubCategories.Add(4, PurchasedItems{{9}});
  purchases.purchasedCategories.Add(0, sub);
  purchases.purchasedCategories.Add(2, sub);
  RestaurantDataMap map;
  for (const char* key : {"Walls", "Floors", "Ceilings", "PlacedItems", "KitchenEquipment"}) map.Add(key, RestaurantPlacedItems(3));
  RestaurantDynamicProps props;
  props.groceryItems.Add(1, 4);
  props.groceryItems.Add(2, 6);
  // Nothing is added to this one, so the corpus also has a props stream without the groceries set
  // above.
  RestaurantDynamicProps empty;
  CareerProgress career{3};

  const std::pair<const char*, SavedObject> seeds[] = {
      {"profile", profile}, {"purchases", purchases}, {"restaurant-data", map}, {"restaurant-props", props},
      {"empty-props", empty}, {"career-progress", career}};
  for (const auto& [name, record] : seeds) {
    auto stream = BinaryFormatter().Serialize(record);
    // The seed's name becomes the file name, as in DIR/profile.meta; binary mode keeps newline
    // bytes from being translated.
    std::ofstream out(std::string(argv[1]) + "/" + name + ".meta", std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.bytes.data()), static_cast<std::streamsize>(stream.bytes.size()));
  }
  return 0;
}
