#pragma once

// The game's state as JSON, read from the game's single instances and the HUD: what a tester or a
// bot checks after a run, and what `expect` reads.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Harness;
}

namespace runner {

struct RunInfo {
  std::uint64_t seed = 0;
  std::uint64_t frames = 0;
  int customersPaid = 0;
};

// Fields that the running scene does not have (no gameplay scene yet, no kitchen or customers)
// are null, or empty lists.
nlohmann::json StateJson(platform::Harness& harness, const RunInfo& info);
bool WriteStateJson(const nlohmann::json& state, const std::filesystem::path& file, std::string& error);

}  // namespace runner
