#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/log/log.h"
#include "platform/storage/save_writer.h"

namespace platform::storage {
namespace {

// Writes run on the save writer's thread; tests set the hook on theirs. Both live for the whole
// program: the writer's last writes run while statics are being torn down.
std::mutex& HookMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

BeforeRenameHook& Hook() {
  static auto* hook = new BeforeRenameHook;
  return *hook;
}

BeforeRenameHook CurrentHook() {
  std::lock_guard lock(HookMutex());
  return Hook();
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string TemporaryName(const std::filesystem::path& path) {
  // The save writer's thread and the game's own writes name temporary files at the same time.
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(rng()));
  return path.filename().string() + suffix;
}

}  // namespace

std::string WriteFileAtomicallyOrReason(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(dir, ec);
  const auto temporary = dir / TemporaryName(path);

  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot create a file in ") + dir.string() + ": " + std::strerror(errno);
  std::string reason;
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    reason = std::string("write failed: ") + std::strerror(errno);
  } else if (::fsync(fd) != 0) {
    reason = std::string("flush to disk failed: ") + std::strerror(errno);
  }
  if (::close(fd) != 0 && reason.empty()) reason = std::string("close failed: ") + std::strerror(errno);
  if (reason.empty()) {
    if (const BeforeRenameHook hook = CurrentHook(); hook && !hook(temporary)) reason = "interrupted before the rename";
  }
  if (reason.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = std::string("cannot replace the file: ") + std::strerror(errno);
  }
  if (!reason.empty()) {
    std::filesystem::remove(temporary, ec);
    return reason;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::string reason = WriteFileAtomicallyOrReason(path, bytes);
  if (reason.empty()) return true;
  log::Warn("could not write " + path.string() + ": " + reason);
  return false;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {
// Read-your-writes: bytes of this file still on their way through the save writer land first.
void AwaitPendingWrite(const std::filesystem::path& path) {
  if (SaveWriter* writer = SaveWriter::SharedIfStarted()) writer->FlushFile(path);
}
}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  AwaitPendingWrite(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // Sized from the file first, so that reading it takes its size and not up to three times that.
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec) bytes.reserve(static_cast<std::size_t>(size));
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  AwaitPendingWrite(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

void SetBeforeRenameHookForTesting(BeforeRenameHook hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

}  // namespace platform::storage
