/*
 * Turns each event into one JSON line appended to a file, or keeps it in memory, depending on the
 * sink. Log copies the process-wide sink pointer under the global lock and calls the sink after
 * releasing it. The file sink opens its file on the first event and keeps the descriptor until a
 * write fails or the sink is destroyed. Between events, lineOpen_ remembers whether the next line
 * must begin with a newline.
 */
#include "platform/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/data_dir.h"

namespace platform::analytics {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

// Writes everything or reports how much went out.
std::size_t WriteAll(int fd, const char* data, std::size_t size) {
  // A write may take only part of the data, so the loop resumes at the first unwritten byte. An
  // interrupted call is repeated; another error leaves the count below size, which is how the
  // caller notices.
  std::size_t written = 0;
  while (written < size) {
    ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    written += static_cast<std::size_t>(n);
  }
  return written;
}

struct GlobalSink {
  std::mutex mutex;
  std::shared_ptr<AnalyticsSink> sink;
};

GlobalSink& Global() {
  static GlobalSink global;
  return global;
}

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink()
    : JsonLinesAnalyticsSink(storage::DataDirectory() / kFileName) {}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller holds mutex_ and passes the error by value, since later calls may change errno.
void JsonLinesAnalyticsSink::FailLocked(const std::string& what, int error) {
  if (warned_) return;
  warned_ = true;
  log::Warn("analytics: " + what + " " + file_.string() + " (" + std::strerror(error) +
            "); events are dropped until a write succeeds");
}

bool JsonLinesAnalyticsSink::OpenLocked() {
  if (fd_ >= 0) return true;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Read access is for the pread below; O_APPEND puts each write at the file's current end.
  fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    FailLocked("could not open", errno);
    return false;
  }
  // An earlier run may have stopped in the middle of a line.
  struct stat info {};
  char last = '\n';
  if (::fstat(fd_, &info) == 0 && info.st_size > 0 && ::pread(fd_, &last, 1, info.st_size - 1) == 1) {
    lineOpen_ = last != '\n';
  }
  return true;
}

void JsonLinesAnalyticsSink::LogEvent(std::string_view name, std::string_view parameterName,
                                      std::int64_t value) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Ordered so the lines read event, parameter, value, time.
  nlohmann::ordered_json event = {{"event", std::string(name)},
                          {"parameter", std::string(parameterName)},
                          {"value", value},
                          {"time", now}};
  // The default handler would throw on invalid UTF-8. Line breaks inside names are escaped, so the
  // one added below is the only one.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line += '\n';

  std::lock_guard lock(mutex_);
  if (!OpenLocked()) return;
  if (lineOpen_) line.insert(line.begin(), '\n');
  errno = 0;
  const std::size_t written = WriteAll(fd_, line.data(), line.size());
  const int error = errno;
  if (written == line.size()) {
    lineOpen_ = false;
    return;
  }
  // If only the newline put in front went out, the last byte written is a newline and no line is
  // open; if part of the JSON followed, the line is open.
  if (written > 0) lineOpen_ = line[written - 1] != '\n';
  FailLocked("could not write to", error);
  // Reopen next time: the file may have been removed or the disk freed.
  ::close(fd_);
  fd_ = -1;
}

void RecordingAnalyticsSink::LogEvent(std::string_view name, std::string_view parameterName,
                                      std::int64_t value) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), std::string(parameterName), value});
}

// Returns a copy, so the caller can walk it while other threads log.
std::vector<RecordingAnalyticsSink::Event> RecordingAnalyticsSink::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

bool RecordingAnalyticsSink::Contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return std::any_of(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; });
}

void RecordingAnalyticsSink::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void SetSink(std::shared_ptr<AnalyticsSink> sink) {
  std::lock_guard lock(Global().mutex);
  Global().sink = std::move(sink);
}

std::shared_ptr<AnalyticsSink> GetSink() {
  // The returned copy keeps the sink alive even if SetSink replaces it meanwhile.
  std::lock_guard lock(Global().mutex);
  return Global().sink;
}

void Log(std::string_view name, std::string_view parameterName, std::int64_t value) {
  // Called outside the lock, so a sink may itself log or replace the sink.
  if (auto sink = GetSink()) sink->LogEvent(name, parameterName, value);
}

}  // namespace platform::analytics
