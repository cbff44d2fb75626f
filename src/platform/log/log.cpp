#include "platform/log/log.h"

#include <cstdio>

namespace platform::log {
namespace {

bool g_diagnostics = true;

void DefaultSink(Level level, std::string_view line) {
  const char* prefix = level == Level::Error ? "error: " : level == Level::Warn ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Sink& CurrentSink() {
  static Sink sink = DefaultSink;
  return sink;
}

void Emit(Level level, std::string_view line) {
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
