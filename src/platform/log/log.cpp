#include "platform/log/log.h"

#include <cstdio>
#include <mutex>

namespace platform::log {
namespace {

bool g_diagnostics = true;

void DefaultSink(Level level, std::string_view line) {
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warn ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

// Both live for the whole program (never destroyed): the save writer's thread may still report a
// failed write while the program's statics are being torn down.
Sink& CurrentSink() {
  static Sink* sink = new Sink(DefaultSink);
  return *sink;
}

// Lines come from the game thread and from the save writer's; one at a time.
std::recursive_mutex& SinkMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

void Emit(Level level, std::string_view line) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) CurrentSink()(level, line);
}

}  // namespace

void SetDiagnosticsEnabled(bool enabled) { g_diagnostics = enabled; }
bool DiagnosticsEnabled() { return g_diagnostics; }

void Diag(std::string_view line) {
  if (g_diagnostics) Emit(Level::Diag, line);
}
void Warn(std::string_view line) { Emit(Level::Warn, line); }
void Error(std::string_view line) { Emit(Level::Error, line); }

Sink SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

ScopedCapture::ScopedCapture() {
  previous_ = SetSink([this](Level level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

ScopedCapture::~ScopedCapture() { SetSink(std::move(previous_)); }

bool ScopedCapture::contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform::log
