#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <set>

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

namespace {

std::string FileTypeText(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISCHR(mode)) return "is a character device, not a regular file";
  if (S_ISBLK(mode)) return "is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

}  // namespace

FileRead ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  AwaitPendingWrite(path);
  FileRead result;
  // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer;
  // a link is followed to what it names, which must itself be a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.missing = true;
      result.error = "does not exist";
    } else {
      result.error = std::string("cannot be opened: ") + std::strerror(errno);
    }
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = std::string("cannot be examined: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.error = FileTypeText(info.st_mode);
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.tooLarge = true;
    result.error = "is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                   " such a file can have";
  } else {
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // Read to the end, never past the limit: the file may grow while it is read.
    for (;;) {
      if (got == result.bytes.size()) {
        if (got >= maxBytes + 1) break;
        result.bytes.resize(std::min<std::size_t>(maxBytes + 1, got + 4096));
      }
      const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        result.error = std::string("cannot be read: ") + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    if (result.error.empty() && got > maxBytes) {
      result.tooLarge = true;
      result.error = "grew past the " + std::to_string(maxBytes) + " bytes such a file can have while it was read";
    }
  }
  ::close(fd);
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead read = ReadFile(path, maxBytes);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead read = ReadFile(path, maxBytes);
  if (!read.ok()) return std::nullopt;
  return std::string(read.bytes.begin(), read.bytes.end());
}

namespace {

// "<name>.<16 hex digits>.tmp", as TemporaryName makes them.
bool IsOurTemporaryName(const std::string& name) {
  if (name.size() < 22 || !name.ends_with(".tmp") || name[name.size() - 21] != '.') return false;
  const std::string_view hex(name.data() + name.size() - 20, 16);
  return std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> cleaned;
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(folder).second) return;
  }
  // The writer's own temporary files are gone once it has nothing on its way.
  if (SaveWriter* writer = SaveWriter::SharedIfStarted()) writer->Flush();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError) && IsOurTemporaryName(it->path().filename().string()) &&
        std::filesystem::remove(it->path(), fileError))
      log::Diag("removed a temporary file left by an interrupted save: " + it->path().string());
  }
}

void SetBeforeRenameHookForTesting(BeforeRenameHook hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

}  // namespace platform::storage
