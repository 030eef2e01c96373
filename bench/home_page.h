#pragma once
// The game scene's home page for a benchmark: on a data folder of its own (the player's
// progress stays untouched), left to settle for some frames, and taken down with the helper.
// A returning player. Shown() tells whether the home page is really up: without the packaged content (a build
// that skipped it) the figures would be those of an empty scene.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "content/update/file_update_helper.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/time_util.h"
#include "interface/ui_manager.h"
#include "scenes/game_scene.h"

namespace bench {

class HomePage {
 public:
  // beforeScene runs on the fresh engine before the tables are read (a window opens there).
  HomePage(const std::string& folderName, int settleFrames,
           const std::function<void()>& beforeScene = nullptr)
      : data_(std::filesystem::temp_directory_path() / folderName) {
    engine::Console::SetStderrEnabled(false);
    std::filesystem::remove_all(data_);
    engine::Files::SetDataFolder(data_);
    auto& rt = engine::Runtime::Get();
    rt.Reset();
    if (beforeScene) beforeScene();
    // A player past the first level's lesson (a new player starts in the level, not on the
    // page), whose app is up to date and who has taken today's login bonus: the start-up
    // ends on the home page with nothing opening over it.
    game::PlayerprefsManager::Instance()->SetValueBool(game::PrefsConstantVar::Tutorial, false,
                                                       true);
    game::FileUpdateHelper::versionUpdate = 2;
    game::PlayerprefsManager::Instance()->SetValueString(
        game::PrefsConstantVar::BonusTime, game::TimeUtil::GetNextRefreshTime().ToStoredString(),
        true);
    game::DataManager::InitData(nullptr);
    game::GameScene::Register();
    rt.LoadSceneNow("GameScene");
    for (int i = 0; i < settleFrames; ++i) rt.Step(1.0f / 60.0f);
  }
  ~HomePage() {
    auto& rt = engine::Runtime::Get();
    rt.Quit();
    rt.Reset();
    engine::KeyValueStore::CloseShared();
    std::filesystem::remove_all(data_);
  }
  bool Shown() const {
    game::UIManager* ui = game::UIManager::Instance();
    return engine::Runtime::Get().ActiveScene()->name() == "GameScene" && ui && ui->AfterShowInit;
  }
  HomePage(const HomePage&) = delete;
  HomePage& operator=(const HomePage&) = delete;

 private:
  std::filesystem::path data_;
};

}  // namespace bench
