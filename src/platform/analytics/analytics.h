#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::analytics {

// Gameplay events: a name with one named 64-bit integer parameter. Analytics must never stop the
// game, so no sink throws, blocks on a full disk, or reports failure to the caller.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) = 0;
};

// Appends one JSON object per line to a file (by default StateDirectory()/analytics.jsonl):
//   {"event":"...","parameter":"...","value":1,"time":1718000000.25}
// "time" is Unix time in seconds. Each line goes to the file in one write as it is logged, so a
// crash loses no earlier event. The file (and its folder) is created on the first event, not
// before. Names may hold any bytes: they are JSON-escaped, and bytes that are not valid UTF-8
// become U+FFFD. When a write fails the event is dropped, one warning is given for the sink's
// lifetime, and later events try again. A line cut short (a crash or full disk mid-write) is
// ended before the next one is appended, so every whole line stays readable.
// The file is kept under a size cap: once a line takes it past the cap (or it is past the cap when
// first opened), the oldest half of its lines is dropped, the newest kept in order.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  static constexpr std::uint64_t kDefaultCapBytes = 1024 * 1024;

  // The state directory is resolved here: create the sink after the command line is read.
  JsonLinesAnalyticsSink();
  explicit JsonLinesAnalyticsSink(std::filesystem::path file, std::uint64_t capBytes = kDefaultCapBytes);
  ~JsonLinesAnalyticsSink() override;
  JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
  JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

  void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  bool OpenLocked();
  void FailLocked(const std::string& what, int error);
  void TrimLocked();

  std::mutex mutex_;
  std::filesystem::path file_;
  std::uint64_t cap_;
  std::uint64_t size_ = 0;  // of the open file
  int fd_ = -1;
  bool lineOpen_ = false;  // the file ends inside a line
  bool warned_ = false;
};

// Keeps every event in memory, for tests.
class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  struct Event {
    std::string name;
    std::string parameter;
    std::int64_t value = 0;
  };

  void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) override;

  std::vector<Event> events() const;
  bool Contains(std::string_view name) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// The process-wide logger. Without a sink (the start, or after SetSink(nullptr)) events are dropped.
void SetSink(std::shared_ptr<AnalyticsSink> sink);
std::shared_ptr<AnalyticsSink> GetSink();
void Log(std::string_view name, std::string_view parameterName, std::int64_t value);

}  // namespace platform::analytics
