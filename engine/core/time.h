#pragma once
// Frame time: game time (scaled), unscaled time, real time since start-up and frame count.

#include <cstdint>

namespace engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Seconds of game time since start-up (scaled by the time scale).
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  // While inside FixedUpdate, DeltaTime gives the fixed step.
  static bool InFixedStep();
};

}  // namespace engine
