// A returning player's album and calendar across launches of the game: finds and a played day
// count, survive a restart of the app, and a year later the calendar has forgotten the old days
// while the album keeps everything.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/content_registration.h"
#include "content/native/firebase_manager.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/content/world_registration.h"
#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "menu/calendar_tool.h"
#include "menu/collect_controller.h"
#include "menu/daily_controller.h"
#include "scenes/game_scene.h"
#include "tests/support/packaged_content.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::CollectController;
using game::DailyController;
using game::DataManager;

engine::DateTime Day(int32_t y, int32_t m, int32_t d) {
  return *engine::DateTime::FromParts(y, m, d);
}

class CollectDailyScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    WithStore::SetUp();
  }
  void TearDown() override {
    DataManager::ClearAllData();
    WithStore::TearDown();
    engine::Clock::Unset();
  }

  // A start of the app on the same data folder at this time, up to the home page.
  void Launch(engine::DateTime now) {
    rt().Reset();
    engine::KeyValueStore::CloseShared();
    DataManager::ClearAllData();
    engine::Clock::Set(now);
    engine::Clock::SetFollowsFrames(false);
    engine::Host::Install(std::make_shared<engine::ScriptedHost>());
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, false, true);
    game::UserInfor::SetLevel(3);
    DataManager::InitData(nullptr);
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    for (int i = 0; i < 600 && !ready; ++i) Frames(1);
    ASSERT_TRUE(ready);
    engine::RegisterWorldComponents();
    game::RegisterContentComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(120);
    collect = CollectController::Instance();
    daily = DailyController::Instance();
    ASSERT_TRUE(collect && daily && game::CalendarTool::Instance());
  }
  // The store's commit of this frame, as a crash-free quit would leave it.
  void Quit() {
    Frames(2);
    engine::KeyValueStore::Shared().Flush();
  }
  std::shared_ptr<game::ItemData> Item(const char* id) { return DataManager::GetItemDataById(id); }

  CollectController* collect = nullptr;
  DailyController* daily = nullptr;
};

TEST_F(CollectDailyScenario, FindsAndPlayedDaysSurviveARestartAndOldDaysAreForgottenAYearLater) {
  const auto morning = *engine::DateTime::FromParts(2025, 3, 10, 9, 30, 0);
  Launch(morning);
  // The scene gives the album its packaged pictures and the calendar its facts.
  EXPECT_TRUE(collect->GetSprite("4001"));
  EXPECT_TRUE(collect->GetSprite("cat_1"));
  EXPECT_FALSE(collect->GetSprite("4009"));  // in the downloadable atlas
  EXPECT_EQ(game::CalendarTool::Instance()->CurDateTime, morning);
  EXPECT_EQ(game::CalendarTool::Instance()->GetMonthDays(morning), 31);
  ASSERT_TRUE(daily->GetDailyLevelData(morning));
  // The analytics know today's calendar level.
  ASSERT_TRUE(static_cast<bool>(game::FirebaseManager::CurrentPlay));
  EXPECT_EQ((*game::FirebaseManager::CurrentPlay)().todayDailyID,
            std::optional<std::string>(daily->GetDailyLevelData(morning)->ID));

  // Two collectibles found in levels: the first box is due.
  EXPECT_FALSE(collect->OnCollect(Item("4001").get()));
  auto box = collect->OnCollect(Item("4002").get());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->ID, "1");
  // Today's level won, and a missed day opened by a video.
  daily->OnFinishDaily(morning);
  daily->OnAdUnlockDay(Day(2025, 3, 2));
  Quit();

  Launch(*engine::DateTime::FromParts(2025, 3, 11, 8, 0, 0));
  EXPECT_EQ(collect->GetItemState("4001"), 1);
  EXPECT_EQ(collect->curSliderNum, 2);
  EXPECT_TRUE(collect->NeedClaimBox);
  EXPECT_TRUE(daily->IsFinished(Day(2025, 3, 10)));
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 2)), 0);
  EXPECT_EQ(daily->curSliderNum, 1);
  // The album's box paid and claimed; a new day played.
  EXPECT_TRUE(collect->PayAndClaimBox([](const game::CollectBoxData&) {}));
  daily->OnFinishDaily(Day(2025, 3, 11));
  Quit();

  // Thirteen months later: March 2025 is older than the oldest month kept (April 2025).
  Launch(*engine::DateTime::FromParts(2026, 4, 10, 12, 0, 0));
  EXPECT_EQ(daily->StartDateTime, Day(2025, 4, 1));
  EXPECT_TRUE(daily->SaveDailyDic.empty());
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 11)), -1);
  EXPECT_EQ(daily->curSliderNum, 2);  // the box cycle is not a date
  EXPECT_EQ(collect->GetItemState("4002"), 1);
  EXPECT_EQ(collect->curBoxData->ID, "2");
  EXPECT_FALSE(collect->NeedClaimBox);
}

}  // namespace
}  // namespace testing_support
