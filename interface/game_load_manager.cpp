/*
 * Runs the start-up as a chain in which each step begins the next: Awake applies the settings,
 * Start asks for the profile, success leads to the language choice, and its callback prepares the
 * picture cache and opens the loading screen. A failed profile load returns to the request after a
 * delay. The profile and language callbacks hold a Ref to the manager and do nothing once it is
 * gone. The once flags are static, so they outlast a single manager object.
 */
#include "interface/game_load_manager.h"

#include "content/picture_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/core/app_settings.h"
#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "foundation/game_setting_data.h"
#include "foundation/localization_manager.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "foundation/tools.h"
#include "interface/ui_loading.h"

namespace game {

namespace {

struct RestartState {
  engine::UIEvent<> onGameRestart;
  bool pictureCacheListens = false;
};

RestartState& Restart() {
  // The event and its flag share one state so that they are replaced together; a true flag beside
  // an emptied event would keep the picture cache from listening again.
  static engine::Resettable<RestartState> state{RestartState{}};
  return state.get();
}

}  // namespace

engine::UIEvent<>& GameLoadManager::OnGameRestart() { return Restart().onGameRestart; }

void GameLoadManager::Awake() {
  SingletonScene<GameLoadManager>::Awake();
  PVLog::SetLogLevel(GameSettingData::IsLocalTest ? PVLog::Level::DEBUG : PVLog::Level::NoLog);
  InitOnce();
  engine::Application::Settings().sleepTimeout = engine::AppSettings::kNeverSleep;
}

void GameLoadManager::Start() { LoadServer(); }

void GameLoadManager::InitOnce() {
  // Being static, the flag makes a second manager in the same run skip the device settings.
  if (loadOnceFlag) return;
  loadOnceFlag = true;
  QualityInit();
}

void GameLoadManager::QualityInit() {
  engine::AppSettings& s = engine::Application::Settings();
  switch (QualityManager::CurrentQuality()) {
    case Quality::High:
      s.targetFrameRate = 60;
      s.antiAliasing = 0;
      break;
    case Quality::Medium:
      s.targetFrameRate = 50;
      s.masterTextureLimit = 1;
      s.antiAliasing = 0;
      break;
    case Quality::Low:
    case Quality::Worst:
      s.targetFrameRate = 50;
      s.masterTextureLimit = 2;
      s.antiAliasing = 0;
      // Low and Worst share the values above; only Worst goes on to give up anisotropic filtering
      // and set skin weights to 2.
      if (QualityManager::CurrentQuality() == Quality::Worst) {
        s.anisotropicFiltering = false;
        s.skinWeights = 2;
      }
      break;
    case Quality::None:
      s.targetFrameRate = 50;
      break;
  }
}

void GameLoadManager::LoadServer() {
  engine::Ref<GameLoadManager> self(this);
  FileUpdateHelper::Instance()->LoadProfile([self](bool success) {
    if (self) self->OnDataReceived(success);
  });
}

void GameLoadManager::OnDataReceived(bool success) {
  if (success) {
    isProfileLoaded = true;
    LoadAfterDataLoaded();
    return;
  }
  PVLog::LogWarning("LoadProfile data result: error, ShowPOP Retry");
  Tools::StartDelayShow(this, kRetrySeconds, [this] { LoadServer(); });
}

void GameLoadManager::LoadAfterDataLoaded() {
  engine::Ref<GameLoadManager> self(this);
  LocalizationManager::Instance()->ChooseStartupLanguage([self] {
    if (!self) return;
    PictureManager* pictures = PictureManager::Instance();
    pictures->InitAtlasDic();
    // The listener outlives this manager, so it is added once; without the flag a later manager
    // would add another, and one restart would clear the cache twice.
    if (!Restart().pictureCacheListens) {
      Restart().pictureCacheListens = true;
      OnGameRestart().AddListener([] {
        if (PictureManager::ExitInstance()) PictureManager::Instance()->ClearData();
      });
    }
    FileUpdateHelper::Instance()->CheckCacheFileInfo();
    self->StartLoading();
  });
}

void GameLoadManager::StartLoading() {
  if (UILoading* loading = UILoading::Instance()) {
    loading->loadGameLevel();
    return;
  }
  engine::Console::Error("No loading screen in the start-up scene; the game scene loads at once");
  engine::Runtime::Get().LoadScene(UILoading::kGameSceneName);
}

}  // namespace game
