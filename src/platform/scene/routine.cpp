/*
 * Links nested coroutines into a chain and decides when the chain may go on. Awaiting only records
 * the wait in the promise of the routine that awaits. RoutineReady follows the inner links from
 * the root and tests the innermost wait, and ResumeRoutine continues that same routine. Awaiting
 * another routine lengthens the chain, and its end shortens it again.
 */
#include "platform/scene/routine.h"

namespace platform {

namespace {

void BeginWait(Routine::promise_type& p, Routine::WaitKind kind) {
  p.wait = kind;
  p.waitFrame = p.scheduler ? p.scheduler->routineFrame() : 0;
}

Routine::promise_type& Innermost(Routine::promise_type& root) {
  Routine::promise_type* p = &root;
  while (p->inner) p = p->inner;
  return *p;
}

}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  promise_type& p = self.promise();
  if (p.outer) {
    // Hand control straight back to the awaiting routine, in the same frame.
    auto outer = Handle::from_address(p.outer.address());
    // Unlinked before the outer routine runs on, or the next walk down the chain would end at a
    // finished coroutine, which must not be resumed.
    outer.promise().inner = nullptr;
    outer.promise().wait = WaitKind::None;
    return p.outer;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::InnerAwaiter::await_suspend(Handle outer) noexcept {
  promise_type& o = outer.promise();
  promise_type& i = inner.promise();
  // The inner routine starts only when its handle is returned below, so its clock and links are in
  // place before its first wait.
  i.scheduler = o.scheduler;
  i.outer = outer;
  o.inner = &i;
  o.wait = WaitKind::Inner;
  return inner;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
  BeginWait(handle.promise(), Routine::WaitKind::Frame);
}

void Seconds::await_suspend(Routine::Handle handle) const noexcept {
  auto& p = handle.promise();
  BeginWait(p, Routine::WaitKind::GameTime);
  p.waitUntil = (p.scheduler ? p.scheduler->routineGameTime() : 0.0) + seconds;
}

void RealSeconds::await_suspend(Routine::Handle handle) const noexcept {
  auto& p = handle.promise();
  BeginWait(p, Routine::WaitKind::RealTime);
  p.waitUntil = (p.scheduler ? p.scheduler->routineRealTime() : 0.0) + seconds;
}

void Until::await_suspend(Routine::Handle handle) noexcept {
  auto& p = handle.promise();
  BeginWait(p, Routine::WaitKind::Condition);
  p.condition = std::move(condition);
}

bool RoutineReady(Routine::promise_type& root, std::uint64_t frame, double gameTime, double realTime) {
  Routine::promise_type& p = Innermost(root);
  // A wait begun in frame 10 is refused in frame 10, even a Seconds{0} that is already due; from
  // frame 11 on the wait's own test decides.
  if (p.wait != Routine::WaitKind::None && frame <= p.waitFrame) return false;
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Frame:
      return true;
    case Routine::WaitKind::GameTime:
      return gameTime >= p.waitUntil;
    case Routine::WaitKind::RealTime:
      return realTime >= p.waitUntil;
    case Routine::WaitKind::Condition:
      return !p.condition || p.condition();
    case Routine::WaitKind::Inner:
      return false;  // cannot be innermost
  }
  return false;
}

void ResumeRoutine(Routine::Handle root) {
  Routine::promise_type* p = &root.promise();
  while (p->inner) p = p->inner;
  // Cleared before resuming, since the coroutine may record its next wait during resume() and that
  // must not be wiped.
  p->wait = Routine::WaitKind::None;
  p->condition = nullptr;
  Routine::Handle::from_promise(*p).resume();
}

}  // namespace platform
