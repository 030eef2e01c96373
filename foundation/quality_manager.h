#pragma once
// The device class, detected once from the API level, screen height, memory and video memory.

#include <cstdint>
#include <string_view>

#include "engine/core/resettable.h"

namespace game {

enum class Quality : int32_t { None = -1, Worst = 0, Low = 100, Medium = 200, High = 300 };

std::string_view ToString(Quality value);

class QualityManager {
 public:
  // The device class; the first read detects it.
  static Quality CurrentQuality();
  // Effects show on Medium and High.
  static bool WillShowFx();
  static bool IsAntiAliasing();

  static void DetectQuality();
  // The partial classes detection takes the lowest of.
  static Quality GetScreenQuality();
  static Quality GetMemoryQuality();
  // Also sets IsNoantiAliasing for 1024 MB of video memory or less.
  static Quality GetGMemoryQuality();

  // Detection lasts for the life of the app; an engine reset (tests) starts over.
  static inline engine::Resettable<bool> IsNoantiAliasing = false;

 private:
  static inline engine::Resettable<bool> hasInit = false;
  static inline engine::Resettable<Quality> currentQuality = Quality::Medium;
};

}  // namespace game
