/*
 * Turns a recording into one line of JSON and back again. Both directions share the table of kind
 * names and the test for which kinds carry text, so a row is [frame, kind, text] or [frame, kind,
 * x, y]. Loading checks the fields and rows as it goes and stops at the first problem, which goes
 * into `error`, so the caller gets a whole recording or none.
 */
#include "runner/recording.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/storage/atomic_file.h"
#include "runner/script.h"

namespace runner {
namespace {

using Json = nlohmann::json;

// Indexed by the value of InputEvent::Kind, so the order must follow the enum. A new kind needs
// its name at the same position, and a renamed one makes files already written fail as unknown.
constexpr std::array<std::string_view, 7> kKindNames{"scene", "move",        "look",     "press",
                                                     "tap",   "action-down", "action-up"};

bool HasText(InputEvent::Kind k) {
  return k == InputEvent::Kind::Scene || k == InputEvent::Kind::Press || k == InputEvent::Kind::ActionDown ||
         k == InputEvent::Kind::ActionUp;
}

}  // namespace

bool SaveRecording(const Recording& recording, const std::filesystem::path& file, std::string& error) {
  Json events = Json::array();
  for (const InputEvent& e : recording.events) {
    Json row = Json::array({e.frame, kKindNames[static_cast<std::size_t>(e.kind)]});
    if (HasText(e.kind)) {
      row.push_back(e.text);
    } else {
      row.push_back(e.x);
      row.push_back(e.y);
    }
    events.push_back(std::move(row));
  }
  const Json doc = {{"seed", recording.seed},
                    {"frameTime", recording.frameTime},
                    {"frames", recording.frames},
                    {"events", std::move(events)}};
  if (!platform::storage::WriteFileAtomically(file, doc.dump() + "\n")) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(file, error);
  if (!text) return std::nullopt;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the first
  // check below turns into an error.
  const Json doc = Json::parse(*text, nullptr, false);
  const auto fail = [&](const std::string& what) {
    error = file.string() + ": " + what;
    return std::nullopt;
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("not a recording (expected a JSON object)");
  Recording r;
  // Each field is tested with contains() first, because operator[] on a const object must not be
  // given a missing key. The parser marks only non-negative integers as unsigned, so -1 and 1.0
  // are refused.
  if (!doc.contains("seed") || !doc["seed"].is_number_unsigned()) return fail("field 'seed' missing or not a number");
  if (!doc.contains("frameTime") || !doc["frameTime"].is_number() || doc["frameTime"].get<double>() <= 0.0)
    return fail("field 'frameTime' missing or not a positive number");
  if (!doc.contains("frames") || !doc["frames"].is_number_unsigned())
    return fail("field 'frames' missing or not a number");
  if (!doc.contains("events") || !doc["events"].is_array()) return fail("field 'events' missing or not a list");
  r.seed = doc["seed"].get<std::uint64_t>();
  r.frameTime = doc["frameTime"].get<double>();
  r.frames = doc["frames"].get<std::uint64_t>();
  if (r.frameTime < kMinFrameTime || r.frameTime > kMaxFrameTime)
    return fail("field 'frameTime' is " + Json(r.frameTime).dump() + " s; a run's frames last 0.0001 to 1 s");
  if (r.frames > kMaxRecordedFrames)
    return fail("field 'frames' claims " + std::to_string(r.frames) + " frames; a run has at most " +
                std::to_string(kMaxRecordedFrames));
  std::uint64_t last = 0;
  std::size_t index = 0;
  for (const Json& row : doc["events"]) {
    const std::string where = "event " + std::to_string(index++) + ": ";
    if (!row.is_array() || row.size() < 3 || !row[0].is_number_unsigned() || !row[1].is_string())
      return fail(where + "expected [frame, kind, ...]");
    InputEvent e;
    e.frame = row[0].get<std::uint64_t>();
    // Events may share a frame, and one may sit at r.frames, after the last step. With 10 frames,
    // 3, 3, 10 passes, while 3, 2 or an 11 fails. PlayReplay takes events strictly in turn, so one
    // out of order would hold up those behind it.
    if (e.frame < last || e.frame > r.frames) return fail(where + "frame out of order");
    last = e.frame;
    const std::string kind = row[1].get<std::string>();
    // The position found is the enum value: "press" stops at 3, which is Kind::Press.
    std::size_t k = 0;
    while (k < kKindNames.size() && kKindNames[k] != kind) ++k;
    if (k == kKindNames.size()) return fail(where + "unknown kind '" + kind + "'");
    e.kind = static_cast<InputEvent::Kind>(k);
    if (HasText(e.kind)) {
      if (!row[2].is_string()) return fail(where + "expected a text");
      e.text = row[2].get<std::string>();
    } else {
      if (row.size() < 4 || !row[2].is_number() || !row[3].is_number()) return fail(where + "expected two numbers");
      e.x = row[2].get<float>();
      e.y = row[3].get<float>();
    }
    r.events.push_back(std::move(e));
  }
  return r;
}

}  // namespace runner
