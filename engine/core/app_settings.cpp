/*
 * Holds one shared settings object and derives the frame step: rate 30 gives 1/30, 0 or 241 gives
 * 1/60.
 */
#include "engine/core/app_settings.h"

#include "engine/core/resettable.h"

namespace engine {

AppSettings& Application::Settings() {
  static Resettable<AppSettings> settings{AppSettings{}};
  return settings.get();
}

float Application::FrameStep() {
  const int32_t rate = Settings().targetFrameRate;
  return rate >= 1 && rate <= 240 ? 1.0f / static_cast<float>(rate) : 1.0f / 60.0f;
}

}  // namespace engine
