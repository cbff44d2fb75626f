#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::storage {

// The one background writer of the save files. The game thread encodes a record into bytes and
// stages them; at the end of a frame everything staged is handed over as one batch; a thread of
// its own writes the files atomically (WriteFileAtomically), so play never waits on the disk.
//
// - Newest wins: newer bytes of a file replace older ones that are not yet on disk, so a burst
//   of changes costs one write.
// - Order: the files waiting together are written by rank, lowest first. The writer starts a
//   round with everything waiting at that moment and takes nothing new until the round is over,
//   so a file of a higher rank never reaches the disk ahead of lower-ranked bytes that were
//   committed with it or before it. Callers rank the file whose loss would cost the player
//   most last (see the save files' ranks in the game).
// - A write that fails is logged with the file and the reason and tried again after a pause
//   that grows (kRetryDelay to kMaxRetryDelay); the files of higher rank of that round wait for
//   it. Nothing is given up (unless staged with Retry::No): the game goes on and the next change
//   brings newer bytes.
// - Read-your-writes: ReadFileBytes first waits for bytes of the file still on their way.
class SaveWriter {
 public:
  static constexpr std::chrono::milliseconds kRetryDelay{250};
  static constexpr std::chrono::milliseconds kMaxRetryDelay{4000};
  // How long a pause, a loss of focus or the end of the program waits for the disk.
  static constexpr std::chrono::milliseconds kFlushTimeout{3000};

  struct Stats {
    std::uint64_t committed = 0;   // files handed over
    std::uint64_t written = 0;     // files that reached the disk
    std::uint64_t superseded = 0;  // pending bytes replaced by newer ones before they were written
    std::uint64_t failures = 0;    // failed attempts (each one logged)
    std::string lastError;         // the newest failure, "" when none
  };

  SaveWriter();
  ~SaveWriter();  // waits up to kFlushTimeout for what is pending, then stops the thread
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // The process's writer, started on first use.
  static SaveWriter& Shared();
  // The same, or null while nothing has started it (readers need not start a thread).
  static SaveWriter* SharedIfStarted();

  enum class Retry { Yes, No };
  // Keeps the newest bytes of a file until the next Commit. Retry::No: a failed write is logged
  // and dropped (for files rewritten whole on their next change anyway, such as the settings).
  void Stage(std::filesystem::path path, std::vector<std::uint8_t> bytes, int rank, Retry retry = Retry::Yes);
  // Game thread: hands everything staged over to the writer as one batch. Returns at once.
  void Commit();
  // Commit, then wait until every file handed over is on disk or the timeout passes; true when
  // nothing is left to write.
  bool Flush(std::chrono::milliseconds timeout = kFlushTimeout);
  // Flush only if the file has bytes waiting (staged or handed over), so that a read of the file
  // sees the newest save; true when the file has nothing waiting afterwards.
  bool FlushFile(const std::filesystem::path& path, std::chrono::milliseconds timeout = kFlushTimeout);

  bool HasPending() const;
  Stats stats() const;
  // Tests: shorten the pause before a retry.
  void SetRetryDelayForTesting(std::chrono::milliseconds first);

 private:
  struct Pending {
    std::vector<std::uint8_t> bytes;
    int rank = 0;
    Retry retry = Retry::Yes;
    std::uint64_t sequence = 0;  // commit order, the tie-break between equal ranks
  };

  void Run();
  bool Waiting(const std::filesystem::path& path) const;  // mutex held

  mutable std::mutex mutex_;
  std::condition_variable wake_;   // new work, or stop
  std::condition_variable idle_;   // a round ended
  std::map<std::filesystem::path, Pending> staged_;     // game thread only until Commit
  std::map<std::filesystem::path, Pending> committed_;  // waiting for the writer
  std::map<std::filesystem::path, Pending> inFlight_;   // the round being written
  std::uint64_t nextSequence_ = 0;
  std::chrono::milliseconds retryDelay_ = kRetryDelay;
  std::chrono::milliseconds firstRetryDelay_ = kRetryDelay;
  bool retryWaiting_ = false;
  bool stop_ = false;
  Stats stats_;
  std::thread thread_;
};

}  // namespace platform::storage
