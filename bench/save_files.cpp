// Save and load of the four save files of a large restaurant, and raw reader throughput.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persistence/binary_formatter.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/restaurant.h"
#include "persistence/serialization_manager.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"

namespace {

using namespace game;

// A temporary data directory for the whole run.
class BenchDataDir {
 public:
  // mkdtemp replaces the X's inside pattern itself, so the folder's real name is known only after
  // it succeeds; if it fails, a fixed name in the temporary directory is used. The override has to
  // be in place before a benchmark saves anything, which is why each benchmark that saves declares
  // its BenchDataDir first.
  BenchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "diner-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path() / "diner-bench";
    platform::storage::SetDataDirectoryOverride(path_);
  }
  // Pending writes are finished before the override is lifted and the folder removed, since the
  // writer works in the background and could otherwise still be writing there. The error_code form
  // of remove_all reports a failed removal without throwing out of the destructor.
  ~BenchDataDir() {
    if (auto* writer = platform::storage::SaveWriter::SharedIfStarted()) writer->Flush();
    platform::storage::SetDataDirectoryOverride({});
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

// 500 surfaces (200 walls, 150 floors, 150 ceilings), 100 slots (70 furniture, 30 kitchen) and 6
// groceries, about half of everything finished or filled; a profile and 120 purchases.
struct LargeRestaurant {
  PlayerDynamicData profile;
  PurchasedCategory purchases;
  RestaurantDataMap data;
  RestaurantDynamicProps props;

  LargeRestaurant() {
    profile.playerCash = 123456;
    profile.playerName = "Benchmark Diner";
    for (int category = 0; category < 4; ++category) {
      PurchasedSubCategory sub;
      // Four categories of six subcategories with five items each give the 120 purchases.
      for (int id = 0; id < 6; ++id) sub.purcahsedSubCategories.Add(id, PurchasedItems{{1, 2, 3, 4, 5}});
      purchases.purchasedCategories.Add(category, std::move(sub));
    }
    const std::pair<const char*, int> lists[] = {
        {"Walls", 200}, {"Floors", 150}, {"Ceilings", 150}, {"PlacedItems", 70}, {"KitchenEquipment", 30}};
    for (const auto& [key, count] : lists) {
      RestaurantPlacedItems items(count);
      // Stepping by two sets the even slots and leaves the odd ones as constructed: "Walls" gets
      // 100 of its 200 set. The ids cycle through 0 to 6, so slot 8 holds 1.
      for (int i = 0; i < count; i += 2) items.itemIds.Set(static_cast<std::size_t>(i), i % 7);
      data.Add(key, std::move(items));
    }
    props.trashCleanCount = 140;
    props.stainsCleanCount = 60;
    // Quantities run from 10 for id 1 to 60 for id 6.
    for (int id = 1; id <= 6; ++id) props.groceryItems.Add(id, 10 * id);
  }

  // The directory and item names must stay in step with those BM_LoadFourFilesFromDisk reads, or
  // its loads find nothing.
  void SaveAll() const {
    SerializationManager::Save("pl", "pldata", profile);
    SerializationManager::Save("Categories", "PurchasedItems", purchases);
    SerializationManager::Save(kRestaurantDirectory, kRestaurantDataItem, data);
    SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, props);
  }
};

// What a save costs the game thread: encoding the four records and handing their bytes to the
// background writer (which writes them meanwhile).
void BM_SaveFourFilesOnTheGameThread(benchmark::State& state) {
  BenchDataDir dir;
  const LargeRestaurant restaurant;
  for (auto _ : state) {
    restaurant.SaveAll();
    SerializationManager::CommitSaves();
  }
  SerializationManager::FlushSaves();  // after the timed loop
}
BENCHMARK(BM_SaveFourFilesOnTheGameThread)->Unit(benchmark::kMicrosecond);

// The writer's time for the four files, each replaced atomically on the disk of the temporary
// folder (fsync of the file and of its folder): handed over, then waited for.
void BM_WriterFourFilesToDisk(benchmark::State& state) {
  BenchDataDir dir;
  const LargeRestaurant restaurant;
  for (auto _ : state) {
    restaurant.SaveAll();
    if (!SerializationManager::FlushSaves()) state.SkipWithError("the writer did not finish");
  }
}
// The benchmark thread mostly waits for the writer, and waiting uses hardly any CPU time, so
// wall-clock time is what has to be measured.
BENCHMARK(BM_WriterFourFilesToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Encoding alone: nothing is handed to the writer, so no data directory is needed.
void BM_EncodeFourFiles(benchmark::State& state) {
  const LargeRestaurant restaurant;
  const BinaryFormatter formatter = SerializationManager::GetBinaryFormatter();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Starting from zero in each iteration makes the counter the size of one set of four files,
    // not a running total.
    bytes = 0;
    // The SavedObject wrappers are built inside the loop, so their construction is timed along
    // with the encoding.
    for (const SavedObject& record : {SavedObject(restaurant.profile), SavedObject(restaurant.purchases),
                                      SavedObject(restaurant.data), SavedObject(restaurant.props)}) {
      auto stream = formatter.Serialize(record);
      bytes += stream.bytes.size();
      // Keeps the optimiser from dropping an encoding whose bytes nobody reads.
      benchmark::DoNotOptimize(stream.bytes.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFourFiles)->Unit(benchmark::kMicrosecond);

void BM_LoadFourFilesFromDisk(benchmark::State& state) {
  BenchDataDir dir;
  // Saved once before timing starts, so the loop measures loads only.
  LargeRestaurant().SaveAll();
  for (auto _ : state) {
    // Each type argument must be the type SaveAll stored under the same pair of names.
    auto profile = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
    auto purchases = SerializationManager::LoadRecord<PurchasedCategory>("Categories", "PurchasedItems");
    auto data = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
    auto props = SerializationManager::LoadRecord<RestaurantDynamicProps>(kRestaurantDirectory, kRestaurantPropsItem);
    if (!profile || !purchases || !data || !props) state.SkipWithError("a file did not load");
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_LoadFourFilesFromDisk)->Unit(benchmark::kMicrosecond);

// One "Walls" list holding 0 to 999999, encoded by the real formatter. Both throughput benchmarks
// build their input here before timing, so their figures are for the same bytes.
std::vector<std::uint8_t> MillionElementStream() {
  RestaurantDataMap map;
  RestaurantPlacedItems big;
  for (int i = 0; i < 1000000; ++i) big.itemIds.Add(i);
  map.Add("Walls", std::move(big));
  return BinaryFormatter().Serialize(map).bytes;
}

void BM_ReadStreamMillionElementList(benchmark::State& state) {
  const auto bytes = MillionElementStream();
  for (auto _ : state) {
    auto read = nrbf::ReadStream(bytes);
    if (!read.ok()) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read.graph);
  }
  // Throughput is the input size times the iterations run; the size of the decoded graph plays no
  // part.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadStreamMillionElementList)->Unit(benchmark::kMillisecond);

// Goes all the way from bytes to a finished record, where BM_ReadStreamMillionElementList stops at
// the graph.
void BM_DeserializeMillionElementList(benchmark::State& state) {
  const auto bytes = MillionElementStream();
  const BinaryFormatter formatter;
  for (auto _ : state) {
    auto result = formatter.Deserialize(bytes);
    if (!result.object) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DeserializeMillionElementList)->Unit(benchmark::kMillisecond);

}  // namespace
