#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class RoutineScheduler;

// A timed routine: a C++20 coroutine that a component starts with StartRoutine. It runs at once
// up to its first wait, then resumes after the frame tick of a later frame once its wait is over:
//
//   Routine Customer::WalkIn() {
//     co_await Seconds{2.0f};              // game time, scaled by the time scale
//     co_await Until{[this] { return arrived; }};
//     co_await NextFrame{};
//     co_await OtherRoutine();             // runs the inner routine to its end
//   }
//
// A wait never ends in the frame in which it began. The routine is stopped (its frame destroyed)
// when its component is destroyed or its scene object is hidden.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, GameTime, RealTime, Condition, Inner };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    double waitUntil = 0.0;
    std::function<bool()> condition;
    promise_type* inner = nullptr;  // the routine being awaited, if any
    std::coroutine_handle<> outer;  // who awaits this one, if any

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one, to its end.
  struct InnerAwaiter {
    Handle inner;
    bool await_ready() const noexcept { return !inner || inner.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}
  };
  InnerAwaiter operator co_await() & noexcept { return InnerAwaiter{handle_}; }
  InnerAwaiter operator co_await() && noexcept { return InnerAwaiter{handle_}; }

 private:
  Handle handle_;
};

// The waits a routine can await.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled by the time scale; time scale 0 waits forever).
struct Seconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled time.
struct RealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the condition holds; it is checked once a frame, after the frame tick.
struct Until {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) noexcept;
  void await_resume() const noexcept {}
};

// What the awaitables need of the engine: the clock.
class RoutineScheduler {
 public:
  virtual ~RoutineScheduler() = default;
  virtual std::uint64_t routineFrame() const = 0;
  virtual double routineGameTime() const = 0;
  virtual double routineRealTime() const = 0;
};

// True when the innermost wait of this routine is over at the given clock readings.
bool RoutineReady(Routine::promise_type& root, std::uint64_t frame, double gameTime, double realTime);
// Resumes the innermost routine of the chain.
void ResumeRoutine(Routine::Handle root);

}  // namespace platform
