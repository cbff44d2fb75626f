/*
 * Moves file contents from staged_ through committed_ to inFlight_, and from there to disk on a
 * thread the object owns. Stage fills the first map, Commit merges it into the second, and Run
 * takes the whole second map as one round, writing it with the mutex released. After a failure,
 * unwritten files return to committed_. One mutex guards the maps, counters and stop flag; wake_
 * rouses the writer, idle_ the callers waiting in Flush.
 */
#include "platform/storage/save_writer.h"

#include <algorithm>
#include <atomic>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace platform::storage {

namespace {
std::atomic<SaveWriter*> sharedWriter{nullptr};
}

// thread_ is the last member declared, so the mutex, conditions and maps that Run uses exist
// before it starts.
SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
  // Flushing comes before stop_ is set, because a failed retryable write is not attempted again
  // after that.
  Flush(kFlushTimeout);
  // Readers that run later in the program's teardown no longer wait for this writer.
  SaveWriter* self = this;
  sharedWriter.compare_exchange_strong(self, nullptr);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

SaveWriter& SaveWriter::Shared() {
  static SaveWriter writer;
  sharedWriter.store(&writer, std::memory_order_release);
  return writer;
}

SaveWriter* SaveWriter::SharedIfStarted() { return sharedWriter.load(std::memory_order_acquire); }

void SaveWriter::Stage(std::filesystem::path path, std::vector<std::uint8_t> bytes, int rank, Retry retry) {
  std::lock_guard lock(mutex_);
  Pending& slot = staged_[std::move(path)];
  slot.bytes = std::move(bytes);
  slot.rank = rank;
  slot.retry = retry;
}

void SaveWriter::Commit() {
  {
    std::lock_guard lock(mutex_);
    if (staged_.empty()) return;
    for (auto& [path, pending] : staged_) {
      pending.sequence = nextSequence_++;
      ++stats_.committed;
      auto [it, added] = committed_.try_emplace(path);
      if (!added) ++stats_.superseded;
      // The newer entry brings its own rank and sequence: a file committed as 4 and again as 9
      // before the round starts is written once, as 9.
      it->second = std::move(pending);
    }
    staged_.clear();
  }
  wake_.notify_all();
}

bool SaveWriter::Flush(std::chrono::milliseconds timeout) {
  Commit();
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return committed_.empty() && inFlight_.empty(); });
}

bool SaveWriter::FlushFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  {
    std::lock_guard lock(mutex_);
    if (!Waiting(path)) return true;
  }
  // Flush locks the mutex itself, so it must be free here. Its result covers all files, so this
  // path is looked up again afterwards.
  Flush(timeout);
  std::lock_guard lock(mutex_);
  return !Waiting(path);
}

bool SaveWriter::Waiting(const std::filesystem::path& path) const {
  return staged_.contains(path) || committed_.contains(path) || inFlight_.contains(path);
}

bool SaveWriter::HasPending() const {
  std::lock_guard lock(mutex_);
  return !staged_.empty() || !committed_.empty() || !inFlight_.empty();
}

SaveWriter::Stats SaveWriter::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

void SaveWriter::SetRetryDelayForTesting(std::chrono::milliseconds first) {
  std::lock_guard lock(mutex_);
  firstRetryDelay_ = retryDelay_ = first;
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !committed_.empty(); });
    if (committed_.empty()) return;  // stopping with nothing left

    // One round: everything committed so far, in rank order. Later commits wait for the next.
    inFlight_ = std::move(committed_);
    committed_.clear();
    std::vector<std::pair<const std::filesystem::path*, const Pending*>> order;
    for (const auto& [path, pending] : inFlight_) order.emplace_back(&path, &pending);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.second->rank != b.second->rank ? a.second->rank < b.second->rank
                                              : a.second->sequence < b.second->sequence;
    });
    // order points into inFlight_, which this thread alone changes, so the pointers stay valid
    // while the mutex is free.
    lock.unlock();

    std::size_t done = 0;
    std::string reason;
    for (; done < order.size(); ++done) {
      reason = WriteFileAtomicallyOrReason(*order[done].first, order[done].second->bytes);
      if (!reason.empty()) break;
    }

    lock.lock();
    stats_.written += done;
    if (done == order.size()) {
      retryDelay_ = firstRetryDelay_;
      inFlight_.clear();
      idle_.notify_all();
      continue;
    }

    // The failed file and those ranked after it go back, unless newer bytes arrived meanwhile. A
    // failed file staged without retries is dropped; the ones after it are written at once.
    const std::filesystem::path failed = *order[done].first;
    const bool retryFailed = order[done].second->retry == Retry::Yes;
    // With ranks 1, 2, 3 and a failure at the second file, done is 1: files 2 and 3 go back, or
    // just 3 under Retry::No.
    for (std::size_t i = retryFailed ? done : done + 1; i < order.size(); ++i) {
      const auto& path = *order[i].first;
      auto [it, added] = committed_.try_emplace(path);
      if (added) it->second = std::move(inFlight_.at(path));
    }
    inFlight_.clear();
    ++stats_.failures;
    stats_.lastError = "could not save " + failed.string() + ": " + reason;
    if (!retryFailed) {
      log::Warn(stats_.lastError);
      idle_.notify_all();
      continue;
    }
    const auto delay = retryDelay_;
    // With the default delays the pauses run 250, 500, 1000, 2000, then 4000 ms, until a fully
    // written round resets them.
    retryDelay_ = std::min(retryDelay_ * 2, kMaxRetryDelay);
    log::Warn(stats_.lastError + "; trying again in " + std::to_string(delay.count()) + " ms");
    idle_.notify_all();
    // The condition tests stop_ alone, so a new commit does not cut the pause short. The wait
    // releases the mutex, so staging can go on meanwhile.
    wake_.wait_for(lock, delay, [this] { return stop_; });
    if (stop_) return;  // the end of the program: what could not be written is given up
  }
}

}  // namespace platform::storage
