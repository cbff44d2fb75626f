// diner-save: the save-file tool.
//   diner-save dump FILE [--record]      the stream as JSON (records, classes, members, values), or
//                                        with --record the saved record in the form `write` reads
//   diner-save check FILE                exit 0 and the record's kind, or exit 1 and why it is damaged
//   diner-save write KIND --json IN OUT  a save file of KIND (profile, purchases, restaurant-data,
//                                        restaurant-props, career-progress) from JSON; IN may be "-"
//                                        for standard input
// Exit codes: 0 done, 1 a damaged save (dump, check) or a save that could not be written, 2 a file
// that could not be read or used (a missing save, JSON that is no record) or a wrong option.

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "persistence/nrbf/graph_json.h"
#include "persistence/nrbf/stream_reader.h"
#include "persistence/save_json.h"
#include "persistence/serialization_manager.h"
#include "platform/storage/atomic_file.h"

namespace {

constexpr int kOk = cli::kDone;
constexpr int kBad = cli::kFailed;
constexpr int kUnusable = cli::kUnusable;

int Report(const std::string& file, const std::string& message, int code = kBad) {
  std::cerr << "diner-save: " << file << ": " << message << "\n";
  return code;
}

// The game's own limit: a larger file is not a save the game would read (a damaged one, exit 1);
// a file that is not there or cannot be read is not a save at all (exit 2).
std::optional<std::vector<std::uint8_t>> ReadSave(const std::string& file, std::string& why, int& code) {
  platform::storage::FileRead read = platform::storage::ReadFile(file, game::SerializationManager::kMaxSaveFileBytes);
  if (!read.ok()) {
    why = read.tooLarge ? "damaged: the file " + read.error : "the file " + read.error;
    code = read.tooLarge ? kBad : kUnusable;
    return std::nullopt;
  }
  return std::move(read.bytes);
}

int Dump(const std::string& file, bool asRecord) {
  std::string why;
  int code = kBad;
  auto bytes = ReadSave(file, why, code);
  if (!bytes) return Report(file, why, code);
  if (bytes->empty()) return Report(file, "damaged: the file is empty");
  if (asRecord) {
    auto result = game::SerializationManager::GetBinaryFormatter().Deserialize(*bytes);
    if (!result.object) return Report(file, "damaged: " + result.error);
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

int Check(const std::string& file) {
  std::string why;
  int code = kBad;
  auto bytes = ReadSave(file, why, code);
  if (!bytes) return Report(file, why, code);
  if (bytes->empty()) return Report(file, "damaged: the file is empty");
  auto result = game::SerializationManager::GetBinaryFormatter().Deserialize(*bytes);
  if (!result.object) return Report(file, "damaged: " + result.error);
  std::cout << file << ": ok, " << game::SavedObjectKind(*result.object) << " (" << bytes->size() << " bytes)\n";
  return kOk;
}

int Write(const std::string& kind, const std::string& jsonFile, const std::string& out) {
  std::string text;
  if (jsonFile == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    platform::storage::FileRead read = platform::storage::ReadFile(jsonFile);
    if (!read.ok()) return Report(jsonFile, "the file " + read.error, kUnusable);
    text.assign(read.bytes.begin(), read.bytes.end());
  }
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) return Report(jsonFile, "not valid JSON", kUnusable);
  // Also take the output of `dump --record`.
  if (json.is_object() && json.contains("kind") && json.contains("record") && json.size() == 2) {
    if (json["kind"] != kind)
      return Report(jsonFile, "holds a " + json["kind"].dump() + " record, not a " + kind, kUnusable);
    json = json["record"];
  }
  game::RecordFromJsonResult record = game::RecordFromJson(kind, json);
  if (!record.record) return Report(jsonFile, record.error, kUnusable);
  auto stream = game::SerializationManager::GetBinaryFormatter().Serialize(*record.record);
  if (!stream.ok()) return Report(out, "could not encode: " + stream.error);
  if (const std::string why = platform::storage::WriteFileAtomicallyOrReason(out, stream.bytes); !why.empty())
    return Report(out, "could not write the file: " + why);
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspect, check and write Diner Revival save files."};
  app.name("diner-save");
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", cli::VersionLine("diner-save"), "print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Commands:\n"
      "  dump FILE             the save file as JSON: records, classes, members, values\n"
      "  dump --record FILE    the saved record, in the form write reads\n"
      "  check FILE            whether the save file is whole (exit 1 and why if not)\n"
      "  write KIND --json IN OUT\n"
      "                        a save file OUT of KIND (profile, purchases,\n"
      "                        restaurant-data, restaurant-props, career-progress)\n"
      "                        from the JSON record in IN (- for standard input)\n"
      "\n"
      "Save files are <data folder>/<folder>/<item>.meta, the data folder being\n"
      "$XDG_DATA_HOME/diner-revival (~/.local/share/diner-revival) unless the game\n"
      "is told otherwise.\n"
      "\n"
      "Exit status:\n"
      "  0  done (check: the save is whole)\n"
      "  1  the save is damaged (dump, check), or could not be written (write)\n"
      "  2  a file could not be read or used (a missing save, JSON that is no record), or an option is wrong\n");

  std::string file;
  bool asRecord = false;
  CLI::App* dump = app.add_subcommand("dump", "print a save file as JSON: its records, classes, members and values");
  dump->add_option("FILE", file, "the save file")->required()->type_name("FILE");
  dump->add_flag("--record", asRecord, "print the saved record instead, in the form `write` reads");

  CLI::App* check = app.add_subcommand("check", "say whether a save file is whole; exit 1 with the reason when it is damaged");
  check->add_option("FILE", file, "the save file")->required()->type_name("FILE");

  std::string kind, jsonFile, out;
  CLI::App* write = app.add_subcommand("write", "write a save file from a JSON record");
  write->add_option("KIND", kind, "profile, purchases, restaurant-data, restaurant-props or career-progress")
      ->required()
      ->type_name("KIND")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(game::kSavedObjectKinds), std::end(game::kSavedObjectKinds))));
  write->add_option("--json", jsonFile, "the JSON record (- for standard input)")->required()->type_name("IN");
  write->add_option("OUT", out, "the save file to write")->required()->type_name("OUT");

  cli::WrapDescriptions(app);
  if (const int code = cli::Parse(app, argc, argv); code >= 0) return code;
  if (dump->parsed()) return Dump(file, asRecord);
  if (check->parsed()) return Check(file);
  return Write(kind, jsonFile, out);
}
