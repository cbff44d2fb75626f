#pragma once

#include <filesystem>

namespace platform::storage {

// Where the game keeps what it writes. Both folders are resolved on every call, first match wins:
//
//   DataDirectory()                         ConfigDirectory()
//   1. SetDataDirectoryOverride(path)       1. SetConfigDirectoryOverride(path)
//      (the --data-dir option)
//   2. $DINER_DATA_DIR                      2. $DINER_CONFIG_DIR
//   3. $XDG_DATA_HOME/diner-revival         3. $XDG_CONFIG_HOME/diner-revival
//   4. $HOME/.local/share/diner-revival     4. $HOME/.config/diner-revival
//
// StateDirectory() (what the game keeps about its runs, such as the analytics log):
// SetStateDirectoryOverride(path), else $XDG_STATE_HOME/diner-revival, else
// $HOME/.local/state/diner-revival.
//
// Save files live in the data directory, the settings store in the config directory. Empty
// variables are ignored, and so are relative XDG variables (the XDG rule: only absolute paths
// count). Without HOME the user's home comes from the password database; failing that, the
// folder is "diner-revival" under the working directory.
//
// Reading a location never creates it: writers create the folders they need (WriteFileAtomically
// creates missing parents). The returned path has no trailing separator.
std::filesystem::path DataDirectory();
std::filesystem::path ConfigDirectory();
std::filesystem::path StateDirectory();

// An empty path clears the override.
void SetDataDirectoryOverride(std::filesystem::path path);
void SetConfigDirectoryOverride(std::filesystem::path path);
void SetStateDirectoryOverride(std::filesystem::path path);

}  // namespace platform::storage
