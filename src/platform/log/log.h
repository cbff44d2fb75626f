#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

// Diagnostic lines (the game's own debug output). They are off as a whole once the game
// switches them off at start-up; nothing the game does may depend on them.
void SetDiagnosticsEnabled(bool enabled);
bool DiagnosticsEnabled();
void Diag(std::string_view line);

// Warnings and errors are for the player and the maintainer (a broken file, a missing
// device). They are always reported, through the sink.
void Warn(std::string_view line);
void Error(std::string_view line);

enum class Level { Diag, Warn, Error };
using Sink = std::function<void(Level, std::string_view)>;

// Replaces where lines go (standard error by default); returns the previous sink.
// Tests install a recording sink to check that a line was (or was not) written.
Sink SetSink(Sink sink);

// Installs a recording sink for the scope and restores the previous one after.
class ScopedCapture {
 public:
  ScopedCapture();
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  struct Line {
    Level level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;

 private:
  std::vector<Line> lines_;
  Sink previous_;
};

}  // namespace platform::log
