/*
 * Serves the machine's time until a time is set, and from then on a reading built from a base, the
 * advances added to it and the real time elapsed. Every call reaches one shared state through S().
 */
#include "engine/data/clock.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct ClockState {
  bool set = false;
  bool follows = true;
  bool offsetSet = false;
  DateTime base;
  double realtimeAtSet = 0;
  TimeSpan extra;
  TimeSpan utcOffset;
  bool hooked = false;
};

ClockState& S() {
  static ClockState s;
  // The flag is raised before the hook is added, so registration happens once; the hook itself
  // comes back through S().
  if (!s.hooked) {
    s.hooked = true;
    // A reset restarts real time, so a set clock would jump back: drop it.
    Runtime::Get().AddResetHook([] { Clock::Unset(); });
  }
  return s;
}

}  // namespace

DateTime Clock::Now() {
  auto& s = S();
  if (!s.set) return DateTime::SystemLocalNow();
  DateTime t = s.base + s.extra;
  if (s.follows) {
    double elapsed = Time::RealtimeSinceStartup() - s.realtimeAtSet;
    if (elapsed > 0) t = t.AddSeconds(elapsed);
  }
  return t;
}

DateTime Clock::UtcNow() {
  auto& s = S();
  if (!s.set) return DateTime::SystemUtcNow();
  // A set offset counts only while the clock is set.
  TimeSpan offset = s.offsetSet ? s.utcOffset : LocalUtcOffsetNow();
  return Now() - offset;
}

void Clock::Set(DateTime localNow) {
  auto& s = S();
  s.set = true;
  s.base = localNow;
  s.extra = TimeSpan::Zero();
  s.realtimeAtSet = Time::RealtimeSinceStartup();
}

void Clock::SetUtcOffset(TimeSpan offset) {
  S().utcOffset = offset;
  S().offsetSet = true;
}

void Clock::Advance(TimeSpan span) {
  auto& s = S();
  // Advancing needs a base, so an unset clock is first set to the machine's current time.
  if (!s.set) Set(DateTime::SystemLocalNow());
  s.extra = s.extra + span;
}

void Clock::SetFollowsFrames(bool follows) {
  auto& s = S();
  if (s.set && s.follows && !follows) {
    // Freeze at the current reading.
    DateTime now = Now();
    // Folds elapsed time and advances into the base, because Now() stops adding elapsed time once
    // follows is false.
    Set(now);
  }
  s.follows = follows;
  if (follows) s.realtimeAtSet = Time::RealtimeSinceStartup();
}

void Clock::Unset() {
  auto& s = S();
  s.set = false;
  s.offsetSet = false;
  s.follows = true;
  s.extra = TimeSpan::Zero();
}

bool Clock::IsSet() { return S().set; }

}  // namespace engine
