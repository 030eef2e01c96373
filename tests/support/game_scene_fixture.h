#pragma once
// The game scene as a returning player sees it, on the packaged demo content with a scripted
// phone: the panels are the real templates, the director pays and the menu counts coins.
// Steps time in frames and taps objects where they are drawn.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "scenes/game_scene.h"
#include "tests/support/packaged_content.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {

class GameSceneTest : public WithStore<UiTest> {
 protected:
  static constexpr int kW = 540, kH = 960;

  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    WithStore::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("CheckNetworkAccess", 1);
    engine::Host::Install(host);
    game::FileUpdateHelper::versionUpdate = 2;
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    ASSERT_TRUE(Pump([&] { return ready; }, 600));
    // A player past the tutorial with the start-up pop-ups behind them.
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, false, true);
    game::UserInfor::SetLevel(3);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(115);  // the loading overlay fills its bar and the home shows
    director = game::GameManager::Instance();
    manager = game::UIManager::Instance();
    ASSERT_TRUE(director && manager);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }

  bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Frames covering this many seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A player's tap on the object where it is drawn, and the frames for the click to land.
  bool Tap(engine::Component* c) { return c && ui.TapObject(c->gameObject()); }
  Picture Shot(const std::string& name) { return testing_support::Shot(window, name); }

  std::shared_ptr<engine::ScriptedHost> host;
  engine::DesktopWindow window;
  game::GameManager* director = nullptr;
  game::UIManager* manager = nullptr;
};

}  // namespace testing_support
