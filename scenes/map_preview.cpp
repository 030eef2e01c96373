#include "scenes/map_preview.h"

#include "content/resources_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/resettable.h"
#include "engine/core/runtime.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "screens/level_popups.h"
#include "screens/ui_game_play.h"
#include "screens/ui_tutorial.h"

namespace game {

namespace {
engine::Resettable<bool> noSuchLevel = false;
}  // namespace

void MapPreview::Open(int32_t levelId) {
  engine::GameObject* go = engine::GameObject::Create("MapPreview");
  go->AddComponent<MapPreview>()->levelId = levelId;
  engine::Runtime::Get().DontDestroyOnLoad(go);
}

void MapPreview::Open(int32_t levelId, float x, float y, float size) {
  engine::GameObject* go = engine::GameObject::Create("MapPreview");
  auto* preview = go->AddComponent<MapPreview>();
  preview->levelId = levelId;
  preview->glide = true;
  preview->glideTo = {x, y, size};
  engine::Runtime::Get().DontDestroyOnLoad(go);
}

bool MapPreview::Failed() { return noSuchLevel; }

void MapPreview::OpenView(bool glide, engine::Vec3 to) {
  // The level's opening view, the map showing under the interface.
  CameraController* camera = CameraController::Instance();
  if (!camera) return;
  if (camera->MapCameraTra) engine::Tweens::Kill(camera->MapCameraTra.Get());
  camera->OpenMapCamera();
  if (glide) camera->CameraMoveToPos({to.x, to.y, 0}, true, 1, to.z);
}

void MapPreview::Update() {
  if (started_) {
    // A look at the map is no lesson: one that a new player's first level starts under the
    // preview is put aside (it stays owed and runs at the level's next start).
    UITutorial* lesson = UITutorial::OfLevelScreen();
    if (lesson && UITutorial::IsInToturial()) {
      lesson->HideToturial();
      if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->FinishTutorial();
      OpenView(glide, glideTo);  // the lesson's camera move is undone
    }
    return;
  }
  // The tables are read and the home is up once the panel manager has run its start.
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->AfterShowInit || !MapController::Instance()) return;
  started_ = true;
  if (!DataManager::GetLevelDataByID(levelId) && !DataManager::GetPremiumLevelDataByID(levelId)) {
    engine::Console::Error("No classic level " + std::to_string(levelId) + " to show");
    noSuchLevel = true;
    engine::Runtime::Get().Quit();
    return;
  }
  ShowMap();
}

void MapPreview::ShowMap() {
  GameManager* director = GameManager::Instance();
  MapController* map = MapController::Instance();
  LevelController* progress = LevelController::Instance();
  auto level = DataManager::GetLevelDataByID(levelId);
  const bool premium = !level;
  if (!level) level = DataManager::GetPremiumLevelDataByID(levelId);
  if (!director || !map || !progress || !level) return;
  director->curGameType = GameType::Find;
  director->curLevelData = level;
  director->IsInPremium = premium;
  director->curMapInfo = progress->GetMapInfo(*level);
  map->OnMapLoadFailed = [] { engine::Console::Error("The map could not be shown"); };
  map->LoadMapLevel(level.get(), nullptr, [glide = glide, to = glideTo] {
    if (MenuController* menu = MenuController::Instance()) menu->SetMenuGroup(false, false);
    OpenView(glide, to);
  });
}

}  // namespace game
