/*
 * Keeps the scene's panels and controllers as two constant tables and derives the start sequence
 * from the second one. GameScene::BuildScene walks the controller rows and calls each place
 * function, then BuildInterface hands the panel rows, the start steps and the two static hooks to
 * UIManager. Start steps find their objects through Instance() when they run, so the tables can be
 * built before any scene object exists. Row position sets the placement order, while the order
 * field sets the start order, and the two need not agree.
 */
#include "scenes/game_table.h"

#include <algorithm>

#include "engine/world/assets.h"
#include "features/event_controller.h"
#include "features/limit_mission_controller.h"
#include "features/missing_controller.h"
#include "features/mission_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "menu/calendar_tool.h"
#include "menu/collect_controller.h"
#include "menu/daily_controller.h"
#include "menu/menu_controller.h"
#include "scenes/map_scene.h"

namespace game {

namespace {

// Turns AddComponent<T> into a plain function of one object, the shape ControllerDef::place
// stores.
template <class T>
void Place(engine::GameObject& object) {
  object.AddComponent<T>();
}

// Recovers the class from a member function pointer, so a row names just the method and Run finds
// the instance type. The specialisation below matches non-const void methods without parameters; a
// step with any other signature fails to compile.
template <class M>
struct MemberOf;
template <class T>
struct MemberOf<void (T::*)()> {
  using Class = T;
};

// The scene's instance runs the step; none placed, nothing runs.
template <auto Step>
void Run() {
  using T = typename MemberOf<decltype(Step)>::Class;
  // The lookup happens at each call, not when the table is filled, so the row holds no pointer
  // that could go stale when the scene is rebuilt.
  if (T* instance = T::Instance()) (instance->*Step)();
}

// The album's built-in atlas is one of the packaged art atlases.
void PlaceCollect(engine::GameObject& object) {
  // A plain Place<CollectController> could not set this field. BuildScene places controllers
  // within a batch, and the atlas is assigned before that batch ends.
  object.AddComponent<CollectController>()->CollectAtlas =
      engine::Assets::Atlases().Find("CollectAtlas");
}

// Written by hand because StartShowInit takes the root size as an argument, which Run cannot pass.
void StartMenu() {
  UIManager* manager = UIManager::Instance();
  // Both objects are needed: the menu to start, the manager to give the canvas size. With either
  // one absent the step does nothing.
  if (MenuController* menu = MenuController::Instance(); menu && manager)
    menu->StartShowInit(manager->RootSize());
}

}  // namespace

// The table is built on the first call and then shared, so the returned reference stays valid
// until the program exits.
const std::vector<PanelDef>& GameTable::Panels() {
  using G = UIGroupType;
  // Designated initialisers must follow the field order of PanelDef, and a field left out keeps
  // its default there. The BaseRoot orders match the menu's page cells: Daily 1, Premium 2, Home
  // 3, Event 4, Challenge 5, with both event panels sharing 4. Rows are not sorted by order:
  // BannerPanel at 98 follows ConnectPanel at 101.
  static const std::vector<PanelDef> panels{
      {.name = "HomePanel", .layer = G::BaseRoot, .order = 3, .destroyThreshold = -10},
      {.name = "EventPanel", .layer = G::BaseRoot, .order = 4, .destroyThreshold = -10},
      {.name = "EventNewPanel", .layer = G::BaseRoot, .order = 4, .destroyThreshold = -10},
      {.name = "ChallengePanel", .layer = G::BaseRoot, .order = 5, .destroyThreshold = -10},
      {.name = "DailyPanel", .layer = G::BaseRoot, .order = 1, .destroyThreshold = -10},
      {.name = "PremiumPanel", .layer = G::BaseRoot, .order = 2, .destroyThreshold = -10},
      {.name = "GamePlayPanel", .layer = G::UIRoot, .order = 1},
      {.name = "ChoiceGamePanel", .layer = G::UIRoot, .order = 2},
      {.name = "ChallengeLevelPanel", .layer = G::UIRoot, .order = 3},
      {.name = "PremiumBuyPanel", .layer = G::UIRoot, .order = 5},
      {.name = "OutOfCoinPanel", .layer = G::UIRoot, .order = 6},
      {.name = "StartGrayMapInfoPanel", .layer = G::TopPop, .order = 101},
      {.name = "StartInfoPanel", .layer = G::TopPop, .order = 101},
      {.name = "CoinInfoPanel", .layer = G::TopPop, .order = 102},
      {.name = "NewAreaPanel", .layer = G::TopPop, .order = 103},
      {.name = "DailyBonusPanel", .layer = G::TopPop, .order = 104},
      {.name = "EventPopPanel", .layer = G::TopPop, .order = 105},
      {.name = "EventTipsPanel", .layer = G::TopPop, .order = 106},
      {.name = "LimitMissionStartInfoPanel", .layer = G::TopPop, .order = 107},
      {.name = "CatResultPanel", .layer = G::TopPop, .order = 200},
      {.name = "ResultPanel", .layer = G::TopPop, .order = 200},
      {.name = "TimeOutPanel", .layer = G::TopPop, .order = 201},
      {.name = "EventResultPanel", .layer = G::TopPop, .order = 202},
      {.name = "SettingPanel", .layer = G::TopPop, .order = 203},
      {.name = "BuyToolPanel", .layer = G::TopPop, .order = 204},
      {.name = "BoxPanel", .layer = G::TopPop, .order = 205},
      {.name = "DownloadPanel", .layer = G::TopPop, .order = 206},
      {.name = "MissingPanel", .layer = G::TopPop, .order = 207},
      {.name = "StorePanel", .layer = G::TopPop, .order = 208},
      {.name = "MatchPopPanel", .layer = G::TopPop, .order = 209},
      {.name = "MissionPanel", .layer = G::TopPop, .order = 210, .destroyThreshold = 100},
      {.name = "FindCoinPanel", .layer = G::TopPop, .order = 211, .destroyThreshold = 100},
      {.name = "LimitMissionPanel", .layer = G::TopPop, .order = 212},
      {.name = "LifeOutPanel", .layer = G::TopPop, .order = 213},
      {.name = "CatBoxPanel", .layer = G::TopPop, .order = 216},
      {.name = "ProgressBoxPanel", .layer = G::TopPop, .order = 250, .destroyThreshold = 100},
      {.name = "GameAdsPanel", .layer = G::TopPop, .order = 300, .destroyThreshold = -10},
      {.name = "RatePanel", .layer = G::TipsPop, .order = 1},
      {.name = "TipsPanel", .layer = G::TipsPop, .order = 2},
      {.name = "CollectTipsPanel", .layer = G::TipsPop, .order = 3},
      {.name = "UpgradePanel", .layer = G::TipsPop, .order = 4},
      {.name = "CollectPanel", .layer = G::TipsPop, .order = 10},
      // The top reward box is a second copy of the reward-box template.
      {.name = "TopBoxPanel", .layer = G::TipsPop, .order = 11, .path = "UI/BoxPanel"},
      {.name = "ExitPanel", .layer = G::TipsPop, .order = 12},
      {.name = "CatNewShowPanel", .layer = G::TipsPop, .order = 13},
      {.name = "CloudPanel", .layer = G::LoadWaitCanvas, .order = 100, .destroyThreshold = -10},
      {.name = "ConnectPanel", .layer = G::LoadWaitCanvas, .order = 101, .destroyThreshold = -10},
      {.name = "BannerPanel", .layer = G::LoadWaitCanvas, .order = 98, .destroyThreshold = -10},
      {.name = "AdsPanel", .layer = G::LoadWaitCanvas, .order = 99, .destroyThreshold = -10},
      {.name = "LoadingPanel", .layer = G::LoadWaitCanvas, .order = 200, .destroyThreshold = -10},
  };
  return panels;
}

// StartSteps keeps pointers into this vector while it sorts, which works because the vector is
// static and constant.
const std::vector<ControllerDef>& GameTable::Controllers() {
  // The name becomes the scene object's name, and BuildInterface looks up
  // "CameraController/UICamera" by path, so renaming that row would leave the interface without
  // its camera. A row with no place is skipped by BuildScene; a row with no start adds no step,
  // and its order has no effect.
  static const std::vector<ControllerDef> controllers{
      {.name = "GameManager",
       .place = Place<GameManager>,
       .start = Run<&GameManager::PreLoadData>,
       .order = 0},
      // The menu strip is part of the interface the builder makes.
      {.name = "Menu", .start = StartMenu, .order = 1},
      {.name = "LevelController",
       .place = Place<LevelController>,
       .start = Run<&LevelController::PreLoadSaveProgressData>,
       .order = 2},
      {.name = "EventController",
       .place = Place<EventController>,
       .start = Run<&EventController::PreLoadSaveProgressData>,
       .order = 3},
      {.name = "DailyController",
       .place = Place<DailyController>,
       .start = Run<&DailyController::PreLoadSaveProgressData>,
       .order = 4},
      {.name = "CalendarTool", .place = Place<CalendarTool>},
      {.name = "CollectController",
       .place = PlaceCollect,
       .start = Run<&CollectController::PreLoadSaveProgressData>,
       .order = 5},
      {.name = "MissingController",
       .place = Place<MissingController>,
       .start = Run<&MissingController::PreLoadSaveProgressData>,
       .order = 6},
      {.name = "MissionController",
       .place = Place<MissionController>,
       .start = Run<&MissionController::PreLoadSaveData>,
       .order = 7},
      {.name = "LimitMissionController",
       .place = Place<LimitMissionController>,
       .start = Run<&LimitMissionController::PreLoadSaveProgressData>,
       .order = 8},
      // The map root with what every level shares, and the two cameras.
      {.name = "MapController", .place = MapScene::PlaceMap},
      {.name = "CameraController", .place = MapScene::PlaceCameras},
  };
  return controllers;
}

std::vector<std::function<void()>> GameTable::StartSteps() {
  // Sorting pointers avoids moving or copying the rows, each of which holds a string and two
  // function objects.
  std::vector<const ControllerDef*> sorted;
  for (const ControllerDef& def : Controllers())
    if (def.start) sorted.push_back(&def);
  // Rows without a start are already gone; otherwise their default order 0 would tie with
  // GameManager. Of the twelve rows nine remain, running from GameManager's PreLoadData at 0,
  // through the menu at 1, to LimitMissionController at 8.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return a->order < b->order; });
  std::vector<std::function<void()>> steps;
  // Each function is copied, so the caller owns its list and the table stays unchanged.
  for (const ControllerDef* def : sorted) steps.push_back(def->start);
  return steps;
}

// A static call on the class, so unlike GameStart it needs no instance here.
bool GameTable::CanShowBanner() { return GameManager::CanShowBanner(); }

// With no GameManager placed, the call does nothing.
void GameTable::GameStart() {
  if (GameManager* director = GameManager::Instance()) director->GameStart();
}

}  // namespace game
