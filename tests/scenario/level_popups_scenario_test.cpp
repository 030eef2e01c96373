// A challenge level of the demo content runs out of time headless: the time-out popup shows
// the map's picture and an item still to find; a time tool buys 30 s and play goes on until
// the clock runs out again; giving up then sends the player home.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/content/world_registration.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "scenes/game_scene.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"
#include "screens/ui_time_out.h"
#include "tests/support/packaged_content.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::GameState;
using game::UserInfor;

class TimeOutScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    WithStore::SetUp();
    SetScreen(540, 960);
    ASSERT_TRUE(window.OpenOffscreen(540, 960));
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("CheckNetworkAccess", 1);  // no offline dialog over the level
    engine::Host::Install(host);
    game::FileUpdateHelper::versionUpdate = 2;  // up to date: no upgrade prompt either
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    ASSERT_TRUE(Pump([&] { return ready; }, 600));
    // A returning player, on the home page.
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, false, true);
    UserInfor::SetLevel(3);
    engine::RegisterWorldComponents();
    game::RegisterContentComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(115);
    director = game::GameManager::Instance();
    ASSERT_EQ(director->CurrentGameState(), GameState::Home);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }
  bool Pump(const std::function<bool()>& done, int maxFrames, float step = kStep) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1, step);
    }
    return done();
  }
  game::UITimeOut* TimeOutShown() const {
    game::UITimeOut* p = game::m_timeout();
    return p && p->isShow ? p : nullptr;
  }

  std::shared_ptr<engine::ScriptedHost> host;
  engine::DesktopWindow window;
  game::GameManager* director = nullptr;
};

TEST_F(TimeOutScenario, ATimeToolBuysThirtySecondsAndGivingUpGoesHome) {
  UserInfor::SetTimeTool(1);
  director->curChallengeTypeData = game::DataManager::GetChallengeTypeDataList().at(0);
  auto level = game::DataManager::GetChallengeDataByGroupId(1)->at(0);
  ASSERT_EQ(level->limitTime, 120);
  director->BeforeChallengeStart(level, 0, false);
  game::MapController* map = game::MapController::Instance();
  ASSERT_TRUE(Pump(
      [&] {
        return director->CurrentGameState() == GameState::InGame && game::m_gameplay() &&
               map->LoadState() == game::MapLoadState::Loaded;
      },
      3000));
  game::UIGamePlay* screen = game::m_gameplay();
  Frames(120);               // the cloud lifts
  screen->StartLimitTime();  // as the start popup does when it closes

  // Two minutes of play in tenths of a second, and the clock is out.
  ASSERT_TRUE(Pump([&] { return TimeOutShown() != nullptr; }, 1300, 0.1f));
  game::UITimeOut* popup = TimeOutShown();
  EXPECT_EQ(screen->TotalLimitTime, 0);
  EXPECT_FALSE(screen->IsCalUsedTime);
  ASSERT_TRUE(Pump([&] { return !popup->MapBG->texture().empty(); }, 300));
  EXPECT_EQ(popup->MapBG->texture(), level->mMapPic);
  ASSERT_TRUE(popup->FindImage->sprite());
  EXPECT_EQ(popup->FindImage->sprite(), map->GetItemSprite(*map->GetNotFindItemName()));
  Frames(30);
  Shot(window, "scenario_time_out");
  ASSERT_TRUE(ui.TapObject(popup->addTimeBtn->gameObject()));
  Frames(90);  // the time tool flies to the countdown
  EXPECT_EQ(UserInfor::TimeTool(), 0);
  EXPECT_EQ(TimeOutShown(), nullptr);
  EXPECT_TRUE(screen->IsCalUsedTime);
  EXPECT_EQ(screen->TotalLimitTime, 30);

  // The added 30 s run out too; with no tool left the player gives up and goes home.
  ASSERT_TRUE(Pump([&] { return TimeOutShown() != nullptr; }, 400, 0.1f));
  popup = TimeOutShown();
  EXPECT_EQ(popup->TimeToolCountText->text(), "0");
  Frames(30);
  ASSERT_TRUE(ui.TapObject(popup->NoBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() == GameState::Home; }, 600));
  auto* menu = game::MenuController::Instance();
  EXPECT_TRUE(Pump([&] { return menu->CurGroup->alpha > 0.99f; }, 300));
}

}  // namespace
}  // namespace testing_support
