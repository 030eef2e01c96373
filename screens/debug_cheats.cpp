/*
 * Puts functions into the CheatActions slots so that the cheat page can change levels, coins, the
 * cat level, the map's test mode and the camera. Each slot looks up its controllers when it is
 * called, not when it is installed, so InstallDebugCheats can run before a map or level screen
 * exists. A controller that is absent is skipped. Saved values are written first, and the screens
 * that exist are told to redraw afterwards.
 */
#include "screens/debug_cheats.h"

#include <algorithm>

#include "content/native/custom_debugger.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "features/event_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "menu/collect_controller.h"
#include "menu/menu_controller.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

// Moves the map camera to an item in 0.8 s; the lost item is also zoomed to.
void MoveCameraTo(engine::GameObject* item, bool zoom) {
  CameraController* camera = CameraController::Instance();
  if (!item || !camera) return;
  camera->CameraMoveToPos(item->transform()->position(), zoom, 0.8f, 0);
}

void SetLevel(int32_t n) {
  // Clamped to the levels there are: a huge n would walk billions of levels.
  const int32_t max = GameDefine::MaxLevel;
  // The outer max keeps the upper bound at 1 or more, since std::clamp needs its low bound not
  // above its high one. With MaxLevel at 0 and an empty table, any n becomes 1.
  const int32_t highest = std::max<int32_t>(
      1, max > 0 ? max : static_cast<int32_t>(DataManager::GetLevelDataList().size()));
  n = std::clamp(n, 1, highest);
  // Stored before the controllers are tested, so the level changes even when the marking below
  // cannot run.
  UserInfor::SetLevel(n);
  GameManager* director = GameManager::Instance();
  LevelController* progress = LevelController::Instance();
  if (!director || !progress) return;
  // Marks the levels before n, not n itself: n = 4 marks 1, 2 and 3.
  for (int32_t k = 1; k < n; ++k) {
    auto level = DataManager::GetLevelDataByID(director->GetLevelID(k));
    if (!level) continue;  // no row: nothing to mark
    SingleMapInfo info = progress->GetMapInfo(*level);
    // A level already found keeps its own match and coin values.
    if (info.FindLevel == 0) {
      info.FindLevel = 1;
      info.MatchLevel = 1;
      info.CoinLevel = 0;
    }
    progress->SaveMapInfo(*level, info);
  }
}

// A negative n takes coins away; both screens are updated either way.
void AddCoin(int32_t n) {
  UserInfor::SetCoin(UserInfor::Coin() + n);
  if (UIGamePlay* screen = m_gameplay()) screen->UpdateCoin();
  if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin();
  // The mission progress never goes down through a cheat.
  if (n > 0)
    if (MissionController* missions = MissionController::Instance())
      missions->OnMissionUpdate(MissionType::GetCoin, n);
}

}  // namespace

void InstallDebugCheats() {
  CheatActions::SetLevel = SetLevel;
  CheatActions::SetCatLevel = [](int32_t n) {
    UserInfor::SetCatLevel(n);
    if (CollectController* collect = CollectController::Instance()) collect->InitCatInfo();
  };
  CheatActions::AddCoin = AddCoin;
  CheatActions::HasMap = [] { return MapController::Instance() != nullptr; };
  CheatActions::IsTestLevel = [] {
    MapController* map = MapController::Instance();
    return map && map->isTestLevel();
  };
  CheatActions::ToggleTestLevel = [] {
    MapController* map = MapController::Instance();
    if (!map) return;
    // Flipped before the hooks run, so that they redraw under the new rule. The date further down
    // also reads the flipped value: switching the test on passes 1 January 2023, switching it off
    // 2024.
    map->SetIsTestLevel(!map->isTestLevel());
    // The event pages draw their sub-levels again for the new rule.
    EventController* events = EventController::Instance();
    // The sub-level redraw needs an open event; the two hooks after it run without one.
    if (auto event = events ? events->GetFirstOpenEvent() : nullptr)
      DirectorHooks::Run(DirectorHooks::EventRefreshSubLevel, "UIEvent.RefreshSubLevel", event);
    DirectorHooks::Run(DirectorHooks::EventUpdateInfo, "UIEventNew.UpdateInfo");
    DirectorHooks::Run(
        DirectorHooks::DailyRefreshInfo, "UIDaily.RefreshInfo",
        *engine::DateTime::FromParts(map->isTestLevel() ? 2023 : 2024, 1, 1, 0, 0, 0));
  };
  CheatActions::PassLevel = [] {
    GameManager* director = GameManager::Instance();
    // In any other game state the tap does nothing.
    if (director && director->CurrentGameState() == GameState::InGame)
      if (UIGamePlay* screen = m_gameplay()) screen->TestPassLevel();
  };
  CheatActions::FindMissing = [] {
    if (MapController* map = MapController::Instance())
      MoveCameraTo(map->curMissingItem.Get(), true);
  };
  CheatActions::FindCoin = [] {
    if (MapController* map = MapController::Instance()) MoveCameraTo(map->GetNextFindCoin(), false);
  };
  CheatActions::FindLimitMission = [] {
    if (MapController* map = MapController::Instance())
      MoveCameraTo(map->GetNextMissionItem(), false);
  };
  CheatActions::AdInfo = [] {
    UIGamePlay* screen = m_gameplay();
    return screen ? screen->GetAdInfo() : std::string();
  };
}

}  // namespace game
