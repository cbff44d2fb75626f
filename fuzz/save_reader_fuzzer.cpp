// Feeds arbitrary bytes to the save-file reader. Besides finding crashes, hangs and runaway
// allocations, it checks that the dump of whatever the reader accepts is JSON, and that a record
// it accepts survives a write and a second read.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "persistence/binary_formatter.h"
#include "persistence/nrbf/graph_json.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/save_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  auto read = game::nrbf::ReadStream(bytes);
  if (!read.ok()) return 0;
  // The dump writes its JSON text itself, so it must still parse.
  std::ostringstream json;
  game::nrbf::WriteGraphJson(*read.graph, json);
  if (nlohmann::ordered_json::parse(json.str(), nullptr, false).is_discarded()) std::abort();

  const game::BinaryFormatter formatter;
  auto first = formatter.FromGraph(*read.graph);
  if (!first.object) return 0;
  (void)game::RecordToJson(*first.object).dump();
  auto stream = formatter.Serialize(*first.object);
  if (!stream.ok()) std::abort();
  auto second = formatter.Deserialize(stream.bytes);
  if (!second.object) std::abort();
  auto third = formatter.Deserialize(formatter.Serialize(*second.object).bytes);
  if (!third.object || !(*third.object == *second.object)) std::abort();
  return 0;
}
