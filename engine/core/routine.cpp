/*
 * Turns each co_await inside a routine into a wait recorded in its RoutineState. An
 * await_transform overload notes the kind of wait and what ends it, then returns an awaiter: ready
 * = false suspends the coroutine, ready = true lets it run on at once. The state is shared with
 * handles, so it can outlive the coroutine frame.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/runtime_internal.h"
#include "engine/core/time.h"

namespace engine {

bool RoutineHandle::IsRunning() const { return state_ && !state_->done; }

// Runs before the coroutine body, so the state is already there for the first co_await.
Routine Routine::promise_type::get_return_object() {
  state = std::make_shared<RoutineState>();
  auto h = Handle::from_promise(*this);
  state->handle = h;
  return Routine(h);
}

// Keeps the exception in the state instead of letting it escape into whoever resumed the
// coroutine.
void Routine::promise_type::unhandled_exception() noexcept {
  if (state) state->error = std::current_exception();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    // Emptying the source leaves one owner, so the frame is not destroyed twice.
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  // A routine that was never started is simply dropped.
  if (handle_) handle_.destroy();
}

namespace {

Routine::WaitAwaiter Suspend(Routine::promise_type* p, WaitKind kind) {
  auto& s = *p->state;
  s.wait = kind;
  // Notes the frame in which the wait began, as no wait may complete in that same frame.
  s.startFrame = Time::FrameCount();
  return {p, false};
}

}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  auto a = Suspend(this, WaitKind::GameSeconds);
  // Stores a deadline, not a duration: 0.5 s asked for at game time 10 gives 10.5.
  state->until = Time::GameTime() + static_cast<double>(w.seconds);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  auto a = Suspend(this, WaitKind::RealSeconds);
  state->until = Time::RealtimeSinceStartup() + static_cast<double>(w.seconds);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForNextFrame) {
  return Suspend(this, WaitKind::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  // For this kind of wait, until serves as a 0 or 1 flag, not a time.
  auto a = Suspend(this, WaitKind::EndOfFrame);
  // Asked for during the end-of-frame pass itself: wait for the next frame's end.
  state->until = RuntimeInternal::InEndOfFramePass() ? 1 : 0;
  return a;
}

// Waits exactly as WaitForNextFrame does.
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  return Suspend(this, WaitKind::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  auto a = Suspend(this, WaitKind::Until);
  state->predicate = std::move(w.predicate);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
  auto a = Suspend(this, WaitKind::While);
  state->predicate = std::move(w.predicate);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<CustomWait> w) {
  // An empty pointer is no wait, so the routine carries on without suspending.
  if (!w) return {this, true};
  auto a = Suspend(this, WaitKind::Custom);
  state->custom = std::move(w);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine inner) {
  RoutineHandle h = RuntimeInternal::StartRoutine(state->owner, std::move(inner));
  // The inner routine runs its first step inside StartRoutine and may already have ended, leaving
  // nothing to wait for.
  if (!h || !h.IsRunning()) return {this, true};
  auto a = Suspend(this, WaitKind::Other);
  state->other = h.State();
  state->ownsOther = true;
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
  if (!other.IsRunning()) return {this, true};
  auto a = Suspend(this, WaitKind::Other);
  state->other = other.State();
  // The other routine was started separately, so stopping this one must not stop it.
  state->ownsOther = false;
  return a;
}

}  // namespace engine
