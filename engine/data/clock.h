#pragma once
// The wall clock: local date-time for every daily and event rule. Tests set it; a set clock
// moves on with the frames' real time (fixed steps in tests), so waiting in frames passes time.

#include "engine/data/date_time.h"

namespace engine {

class Clock {
 public:
  static DateTime Now();
  static DateTime UtcNow();

  // Fixes the local time now; UTC follows with the machine's offset unless set too.
  static void Set(DateTime localNow);
  static void SetUtcOffset(TimeSpan offset);
  static void Advance(TimeSpan span);
  // Whether a set clock moves on with real time (default) or stands still.
  static void SetFollowsFrames(bool follows);
  // Back to the machine's clock.
  static void Unset();
  static bool IsSet();
};

}  // namespace engine
