// diner-save: the save-file tool.
//   diner-save dump FILE [--record]      the stream as JSON (records, classes, members, values), or
//                                        with --record the saved record in the form `write` reads
//   diner-save check FILE                exit 0 and the record's kind, or exit 1 and why it is damaged
//   diner-save write KIND --json IN OUT  a save file of KIND (profile, purchases, restaurant-data,
//                                        restaurant-props) from JSON; IN may be "-" for standard input

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "persistence/nrbf/graph_json.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/save_json.h"
#include "persistence/serialization_manager.h"
#include "platform/storage/atomic_file.h"

namespace {

// Exit codes of the three subcommands. Command-line mistakes leave through CLI11 with its own
// codes instead.
constexpr int kOk = 0;
constexpr int kBad = 1;

// Gives back the failing exit code, so that a caller can print the reason and leave in one return
// statement.
int Report(const std::string& file, const std::string& message) {
  std::cerr << "diner-save: " << file << ": " << message << "\n";
  return kBad;
}

// The game's own limit: a larger file is not a save the game would read.
std::optional<std::vector<std::uint8_t>> ReadSave(const std::string& file, std::string& why) {
  platform::storage::FileRead read = platform::storage::ReadFile(file, game::SerializationManager::kMaxSaveFileBytes);
  if (!read.ok()) {
    // Only the size limit counts as damage here; a file that cannot be read for another reason
    // says nothing about its contents.
    why = read.tooLarge ? "damaged: the file " + read.error : "the file " + read.error;
    return std::nullopt;
  }
  // A member of a local is not moved implicitly on return, so without the move the whole file
  // would be copied.
  return std::move(read.bytes);
}

// The two forms go through different readers: with `asRecord` the bytes must decode into a saved
// object, otherwise it is enough that the stream itself can be read as a graph.
int Dump(const std::string& file, bool asRecord) {
  std::string why;
  auto bytes = ReadSave(file, why);
  if (!bytes) return Report(file, why);
  if (bytes->empty()) return Report(file, "damaged: the file is empty");
  if (asRecord) {
    auto result = game::SerializationManager::GetBinaryFormatter().Deserialize(*bytes);
    if (!result.object) return Report(file, "damaged: " + result.error);
    // These two keys are the wrapper that Write recognises and unwraps, so a change of either name
    // has to be made in both places.
    nlohmann::ordered_json out = {{"kind", game::SavedObjectKind(*result.object)},
                                  {"record", game::RecordToJson(*result.object)}};
    std::cout << std::setw(2) << out << "\n";  // written as it goes, not built as one string first
    return kOk;
  }
  auto read = game::nrbf::ReadStream(*bytes);
  if (!read.ok()) return Report(file, "damaged: " + read.error);
  game::nrbf::WriteGraphJson(*read.graph, std::cout);
  std::cout << "\n";
  return kOk;
}

// Decodes the whole record and throws it away; the exit code is the answer. diner-kill-test counts
// a non-zero one as a loss and quotes the end of the output.
int Check(const std::string& file) {
  std::string why;
  auto bytes = ReadSave(file, why);
  if (!bytes) return Report(file, why);
  if (bytes->empty()) return Report(file, "damaged: the file is empty");
  auto result = game::SerializationManager::GetBinaryFormatter().Deserialize(*bytes);
  if (!result.object) return Report(file, "damaged: " + result.error);
  std::cout << file << ": ok, " << game::SavedObjectKind(*result.object) << " (" << bytes->size() << " bytes)\n";
  return kOk;
}

int Write(const std::string& kind, const std::string& jsonFile, const std::string& out) {
  std::string text;
  if (jsonFile == "-") {
    // Stream-buffer iterators take the bytes as they are, without the whitespace skipping of
    // formatted input.
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    platform::storage::FileRead read = platform::storage::ReadFile(jsonFile);
    if (!read.ok()) return Report(jsonFile, "the file " + read.error);
    text.assign(read.bytes.begin(), read.bytes.end());
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, tested on the next
  // line.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) return Report(jsonFile, "not valid JSON");
  // Also take the output of `dump --record`.
  if (json.is_object() && json.contains("kind") && json.contains("record") && json.size() == 2) {
    // Asking for purchases with a dumped profile stops here, before the record is read under the
    // wrong kind.
    if (json["kind"] != kind) return Report(jsonFile, "holds a " + json["kind"].dump() + " record, not a " + kind);
    // The assignment takes its argument by value, so the inner record is copied out before the
    // wrapper that holds it is replaced.
    json = json["record"];
  }
  game::RecordFromJsonResult record = game::RecordFromJson(kind, json);
  if (!record.record) return Report(jsonFile, record.error);
  auto stream = game::SerializationManager::GetBinaryFormatter().Serialize(*record.record);
  if (!stream.ok()) return Report(out, "could not encode: " + stream.error);
  // Parsing and encoding are finished by now, so bad input ends the command with an existing OUT
  // untouched. An empty reason means success.
  if (const std::string why = platform::storage::WriteFileAtomicallyOrReason(out, stream.bytes); !why.empty())
    return Report(out, "could not write the file: " + why);
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspect, check and write Diner Revival save files"};
  app.require_subcommand(1);

  // Shared by dump and check, which cannot clash because exactly one subcommand is accepted.
  std::string file;
  bool asRecord = false;
  CLI::App* dump = app.add_subcommand("dump", "Print a save file as JSON");
  dump->add_option("FILE", file, "The save file")->required();
  dump->add_flag("--record", asRecord, "Print the saved record in the form `write` reads");

  CLI::App* check = app.add_subcommand("check", "Exit non-zero with a reason when a save file is damaged");
  check->add_option("FILE", file, "The save file")->required();

  std::string kind, jsonFile, out;
  CLI::App* write = app.add_subcommand("write", "Write a save file from JSON");
  write->add_option("KIND", kind, "profile, purchases, restaurant-data or restaurant-props")
      ->required()
      ->check(CLI::IsMember({"profile", "purchases", "restaurant-data", "restaurant-props"}));
  write->add_option("--json", jsonFile, "The JSON record (- for standard input)")->required();
  write->add_option("OUT", out, "The save file to write")->required();

  // Returns from main on a mistake and also for --help, so the code below runs with complete
  // arguments.
  CLI11_PARSE(app, argc, argv);
  if (dump->parsed()) return Dump(file, asRecord);
  if (check->parsed()) return Check(file);
  // One subcommand is required, so if it was neither dump nor check it is write.
  return Write(kind, jsonFile, out);
}
