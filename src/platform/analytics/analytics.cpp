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
#include "platform/storage/atomic_file.h"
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
    : JsonLinesAnalyticsSink(storage::StateDirectory() / kFileName) {}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file, std::uint64_t capBytes)
    : file_(std::move(file)), cap_(capBytes) {}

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
  fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    FailLocked("could not open", errno);
    return false;
  }
  // An earlier run may have stopped in the middle of a line.
  struct stat info {};
  char last = '\n';
  size_ = 0;
  lineOpen_ = false;
  if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
    size_ = static_cast<std::uint64_t>(info.st_size);
    if (::pread(fd_, &last, 1, info.st_size - 1) == 1) lineOpen_ = last != '\n';
  }
  return true;
}

// The oldest half of the lines goes; the file is replaced whole, so a crash meanwhile leaves the
// old one or the new one. On any failure the file is left as it is and the game goes on.
void JsonLinesAnalyticsSink::TrimLocked() {
  std::string text(static_cast<std::size_t>(size_), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd_, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    got += static_cast<std::size_t>(n);
  }
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n' ? 1 : 0);
  std::size_t cut = 0;
  for (std::size_t dropped = 0; dropped < lines / 2; ++dropped) cut = text.find('\n', cut) + 1;
  if (cut == 0) return;  // one long line: nothing older to drop
  const std::string_view kept = std::string_view(text).substr(cut);
  if (!storage::WriteFileAtomically(file_, kept)) return;
  ::close(fd_);
  fd_ = -1;
  OpenLocked();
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
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  line += '\n';

  std::lock_guard lock(mutex_);
  if (!OpenLocked()) return;
  if (size_ > cap_) TrimLocked();  // grown by an earlier version of the game, or another run
  if (fd_ < 0) return;
  if (lineOpen_) line.insert(line.begin(), '\n');
  errno = 0;
  const std::size_t written = WriteAll(fd_, line.data(), line.size());
  const int error = errno;
  size_ += written;
  if (written == line.size()) {
    lineOpen_ = false;
    if (size_ > cap_) TrimLocked();
    return;
  }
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
