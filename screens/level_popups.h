#pragma once
// What the level's start popups and new-area popup share: the level screen they start or
// resume, the find box's claim check that play resumes into, and the director's and map's
// slots that open them.

#include <functional>

#include "engine/core/resettable.h"

namespace game {

class UIGamePlay;

class LevelPopups {
 public:
  // The find box opens its claim when its target was reached while play was paused
  // (UIGamePlay.CheckBoxReward). Until the find-box chain fills it, nothing opens.
  static inline engine::Resettable<std::function<void()>> CheckBoxReward;

  // Fills the director's start-popup slots and the map's new-area slot.
  static void InstallHooks();

  // The level screen while it exists, else none.
  static UIGamePlay* LevelScreen();
  // A start popup has closed: the countdown of a timed mode, then play.
  static void StartPlay();
  // Play goes on after a pause, then the find box may claim.
  static void ResumePlay();
};

}  // namespace game
