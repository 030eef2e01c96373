#pragma once
// Build switches: fixed when the app is built, never changed at run time.

#include <cstdint>
#include <string>

#include "engine/core/resettable.h"

namespace game {

class GameSettingData {
 public:
  // Local-test builds log everything, use the test content root and get the debug overlay.
  static inline engine::Resettable<bool> IsLocalTest = false;
  // The app's own version and the data version built into it.
  static inline const std::string CurApkVersion = "1.22";
  static inline const std::string LocalDataVersion = "261";
  // Cache of IsSupportData206; -1 until worked out.
  static inline engine::Resettable<int32_t> curCalVersion = -1;

  // Feature flags choosing between old and new behaviours.
  static inline engine::Resettable<bool> IsInGameAdPopNew = true;
  static inline engine::Resettable<bool> IsShowToolVideoTips = true;
  static inline engine::Resettable<bool> IsShowToolTips = true;
  static inline engine::Resettable<bool> IsNewEvent = true;
  static inline engine::Resettable<bool> IsShowFindCoin = true;
  static inline engine::Resettable<bool> IsShowLimitMission = true;
  static inline engine::Resettable<bool> IsNewAdRule = false;

  // Whether the cat mode is shown: the profile's local A/B flag.
  static bool IsShowFindCat();
  // Whether the stored data version is above 205 (read once, when it is a number).
  static bool IsSupportData206();
};

}  // namespace game
