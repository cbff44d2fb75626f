/*
 * Checks which folder the storage code picks for data, config and state by running one table of
 * cases against one table of folder kinds. Each round sets the override and the environment
 * variables, asks for the folder and clears the override again. A second test drops an override
 * and makes sure that merely asking for a folder does not create it.
 */
#include "platform/storage/data_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

namespace {

using Env = std::optional<std::string>;

// The locations follow the same rules with their own variables (the state folder has no variable
// of the game's own).
struct Kind {
  const char* label;
  const char* ownVariable;  // or null
  const char* xdgVariable;
  const char* homeRelative;
  fs::path (*get)();
  void (*setOverride)(fs::path);
};

const Kind kKinds[] = {
    {"data", "DINER_DATA_DIR", "XDG_DATA_HOME", ".local/share", platform::storage::DataDirectory,
     platform::storage::SetDataDirectoryOverride},
    {"config", "DINER_CONFIG_DIR", "XDG_CONFIG_HOME", ".config", platform::storage::ConfigDirectory,
     platform::storage::SetConfigDirectoryOverride},
    {"state", nullptr, "XDG_STATE_HOME", ".local/state", platform::storage::StateDirectory,
     platform::storage::SetStateDirectoryOverride},
};

struct Case {
  const char* what;
  Env override, own, xdg, home;
  // "HOME" in the expectation stands for the home-relative part of the kind.
  std::string expected;
};

TEST(DataDirectoryTest, ResolvesInOrderOfPrecedence) {
  const Case cases[] = {
      {"override wins", "/o", "/own", "/xdg", "/home/p", "/o"},
      {"own variable beats XDG", std::nullopt, "/own", "/xdg", "/home/p", "/own"},
      {"XDG beats HOME", std::nullopt, std::nullopt, "/xdg", "/home/p", "/xdg/diner-revival"},
      {"HOME fallback", std::nullopt, std::nullopt, std::nullopt, "/home/p", "/home/p/HOME/diner-revival"},
      {"empty variables are ignored", "", "", "", "/home/p", "/home/p/HOME/diner-revival"},
      {"relative XDG is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/p",
       "/home/p/HOME/diner-revival"},
  };
  for (const auto& kind : kKinds) {
    for (const auto& c : cases) {
      // A kind without its own variable cannot act out a case that sets one, so state skips
      // "override wins" and "own variable beats XDG". An empty value still runs, as there is
      // nothing to set.
      if (!kind.ownVariable && c.own && !c.own->empty()) continue;
      SCOPED_TRACE(std::string(kind.label) + ": " + c.what);
      std::optional<ScopedEnv> own;
      if (kind.ownVariable) own.emplace(kind.ownVariable, c.own);
      ScopedEnv xdg(kind.xdgVariable, c.xdg);
      ScopedEnv home("HOME", c.home);
      // A missing override and an empty one both arrive as an empty path, which counts as no
      // override.
      kind.setOverride(c.override.value_or(""));
      std::string expected = c.expected;
      // For data, /home/p/HOME/diner-revival becomes /home/p/.local/share/diner-revival; the
      // search is case-sensitive, so the leading /home stays.
      if (auto at = expected.find("HOME"); at != std::string::npos) expected.replace(at, 4, kind.homeRelative);
      EXPECT_EQ(kind.get(), fs::path(expected));
      // The override outlives the round, unlike the scoped variables, so it is cleared before the
      // next.
      kind.setOverride({});
    }
  }
}

TEST(DataDirectoryTest, ClearingTheOverrideFallsBackAndReadingCreatesNothing) {
  testsupport::TempDir temp;
  ScopedEnv data("DINER_DATA_DIR", (temp / "from-env").string());
  platform::storage::SetDataDirectoryOverride(temp / "from-option");
  EXPECT_EQ(platform::storage::DataDirectory(), temp / "from-option");
  platform::storage::SetDataDirectoryOverride({});
  EXPECT_EQ(platform::storage::DataDirectory(), temp / "from-env");
  EXPECT_FALSE(fs::exists(temp / "from-env"));
  EXPECT_FALSE(fs::exists(temp / "from-option"));
}

}  // namespace
