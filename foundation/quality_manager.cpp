/*
 * Grades the device by its weakest part and derives from that whether effects and anti-aliasing
 * are used. The first call to CurrentQuality runs detection and caches the class; later calls
 * return the cached one. The video memory check also records whether anti-aliasing is ruled out,
 * so that flag means something only after detection.
 */
#include "foundation/quality_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "foundation/api_level.h"

namespace game {

std::string_view ToString(Quality value) {
  switch (value) {
    case Quality::None:
      return "None";
    case Quality::Worst:
      return "Worst";
    case Quality::Low:
      return "Low";
    case Quality::Medium:
      return "Medium";
    case Quality::High:
      return "High";
  }
  return {};
}

Quality QualityManager::CurrentQuality() {
  if (!hasInit) DetectQuality();
  return currentQuality;
}

bool QualityManager::WillShowFx() {
  Quality q = CurrentQuality();
  return q != Quality::Worst && q != Quality::Low;
}

// WillShowFx has to come first, since it may trigger the detection that sets IsNoantiAliasing.
bool QualityManager::IsAntiAliasing() { return WillShowFx() && !IsNoantiAliasing; }

void QualityManager::DetectQuality() {
  hasInit = true;
  // Below API level 20 the partial checks are skipped and IsNoantiAliasing stays as it was; Worst
  // already turns anti-aliasing off.
  if (GetAPILevel() < 20) {
    currentQuality = Quality::Worst;
  } else {
    Quality screen = GetScreenQuality();
    Quality memory = GetMemoryQuality();
    Quality graphics = GetGMemoryQuality();
    // Works because the enum's numbers rise with quality. Height 1080 (High), 2048 MB of memory
    // (Medium) and 1000 MB of video memory (Medium) give Medium.
    currentQuality = std::min({screen, memory, graphics});
  }
  engine::Console::Info("Quality :" + std::string(ToString(currentQuality)));
  engine::Console::Info("Screen: " + std::to_string(engine::Device::ScreenWidth()) + "x" +
                        std::to_string(engine::Device::ScreenHeight()));
  engine::Console::Info("Mem: " + std::to_string(engine::Device::SystemMemoryMB()));
  engine::Console::Info("Graphic Mem :" + std::to_string(engine::Device::GraphicsMemoryMB()));
  engine::Console::Info(std::string("IsNoantiAliasing:") + (IsNoantiAliasing ? "True" : "False"));
}

Quality QualityManager::GetScreenQuality() {
  const int32_t height = engine::Device::ScreenHeight();
  // Both limits are inclusive: 480 is Worst, 481 and 800 are Low, 801 is High. Medium is not used
  // for screens.
  if (height <= 480) return Quality::Worst;
  if (height <= 800) return Quality::Low;
  return Quality::High;
}

Quality QualityManager::GetMemoryQuality() {
  const int32_t mb = engine::Device::SystemMemoryMB();
  if (mb < 512) return Quality::Worst;
  if (mb < 1024) return Quality::Low;
  if (mb < 2100) return Quality::Medium;
  return Quality::High;
}

Quality QualityManager::GetGMemoryQuality() {
  const int32_t mb = engine::Device::GraphicsMemoryMB();
  // Independent of the class: 1024 MB is Medium, so effects may show, yet anti-aliasing is off.
  if (mb <= 1024) IsNoantiAliasing = true;
  if (mb < 512) return Quality::Worst;
  if (mb < 1000) return Quality::Low;
  if (mb < 1500) return Quality::Medium;
  return Quality::High;
}

}  // namespace game
