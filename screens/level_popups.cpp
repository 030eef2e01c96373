#include "screens/level_popups.h"

#include "foundation/pv_log.h"
#include "gameplay/director_hooks.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "interface/ui_manager.h"
#include "screens/ui_game_play.h"
#include "screens/ui_new_area.h"
#include "screens/ui_start_gray_info.h"
#include "screens/ui_start_info.h"

namespace game {

void LevelPopups::InstallHooks() {
  // A popup that cannot be made starts play at once, as if it had been closed.
  DirectorHooks::ShowStartInfo = [] {
    if (auto* popup = Panel<UIStartInfo>("StartInfoPanel"))
      popup->ShowUI();
    else
      StartPlay();
  };
  DirectorHooks::ShowStartGrayInfo = [] {
    if (auto* popup = Panel<UIStartGrayInfo>("StartGrayMapInfoPanel"))
      popup->ShowUI();
    else
      StartPlay();
  };
  MapLinks::LevelScreen->ShowNewArea = [](int32_t areaindex) {
    if (auto* popup = Panel<UINewArea>("NewAreaPanel")) {
      popup->ShowUI(areaindex);
      return;
    }
    // As if the player stayed: the area opens where the camera is and play goes on.
    if (MapController* map = MapController::Instance()) map->UnlockNewArea(areaindex, nullptr);
    ResumePlay();
  };
}

UIGamePlay* LevelPopups::LevelScreen() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->CachedPanel<UIGamePlay>("GamePlayPanel") : nullptr;
}

void LevelPopups::StartPlay() {
  UIGamePlay* screen = LevelScreen();
  if (!screen) {
    PVLog::LogError("Start popup closed without a level screen");
    return;
  }
  screen->StartLimitTime();
  screen->StartPlay();
}

void LevelPopups::ResumePlay() {
  if (UIGamePlay* screen = LevelScreen()) screen->SetPauseState(false);
  if (CheckBoxReward)
    (*CheckBoxReward)();
  else
    DirectorHooks::Missing("UIGamePlay.CheckBoxReward");
}

}  // namespace game
