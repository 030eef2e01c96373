#pragma once
// What the level's start popups and new-area popup share: the level screen they start or
// resume, the find box's claim check that play resumes into, and the director's and map's
// slots that open them.

#include <functional>
#include <string>

#include "engine/core/resettable.h"
#include "foundation/pv_log.h"
#include "interface/ui_manager.h"

namespace game {

class UIGamePlay;

class LevelPopups {
 public:
  // The find box opens its claim when its target was reached while play was paused
  // (UIGamePlay.CheckBoxReward). Until the find-box chain fills it, nothing opens.
  static inline engine::Resettable<std::function<void()>> CheckBoxReward;

  // Fills the director's start-popup slots and the map's new-area slot.
  static void InstallHooks();

  // The panel of that record, made when needed; none (logged) when it cannot be made.
  template <class T>
  static T* Panel(const char* name) {
    UIManager* ui = UIManager::Instance();
    T* panel = ui ? ui->GetPanel<T>(name) : nullptr;
    if (!panel) PVLog::LogError(std::string("No panel ") + name);
    return panel;
  }
  // The level screen while it exists, else none.
  static UIGamePlay* LevelScreen();
  // A start popup has closed: the countdown of a timed mode, then play.
  static void StartPlay();
  // Play goes on after a pause, then the find box may claim.
  static void ResumePlay();
};

}  // namespace game
