#pragma once
// What the game asks of the display and the renderer at start-up: the frame rate the loop is
// paced to, whether the screen may sleep, and the picture quality settings of the device class.
// The desktop loop paces its frames to the target rate; the rest is kept for a renderer that
// reads it (the painter draws every texture at full size).

#include <cstdint>

namespace engine {

struct AppSettings {
  static constexpr int32_t kNeverSleep = -1;
  static constexpr int32_t kSystemSetting = -2;

  int32_t targetFrameRate = 60;
  int32_t sleepTimeout = kSystemSetting;
  int32_t masterTextureLimit = 0;  // 1 half size, 2 quarter size
  int32_t antiAliasing = 2;        // samples; 0 is off
  bool anisotropicFiltering = true;
  int32_t skinWeights = 4;  // bone weights per vertex
};

class Application {
 public:
  // The settings in force; a runtime reset brings back the defaults.
  static AppSettings& Settings();
  // Seconds per frame of the target rate (1/60 while the rate is unset or absurd).
  static float FrameStep();
};

}  // namespace engine
