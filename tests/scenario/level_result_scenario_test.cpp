// A level played to its result window on the demo world: a new player taps every item of the
// first level, the result shows the completion and the coins, the coins counted land in the
// store, and Next starts the second level; a calendar level won by taps marks its day finished
// and goes home without the bonus.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "menu/daily_controller.h"
#include "screens/ui_game_play.h"
#include "screens/ui_result.h"
#include "screens/ui_start_info.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::UIResult;
using game::UserInfor;

class LevelResultScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  UIResult* Result() const {
    UIResult* r = manager->CachedPanel<UIResult>("ResultPanel");
    return r && r->gameObject()->activeInHierarchy() ? r : nullptr;
  }
  static bool Usable(const engine::Ref<engine::CanvasGroup>& g) {
    return g && g->alpha > 0.99f && g->interactable && g->blocksRaycasts;
  }
  // What the next launch would read.
  static int32_t StoredInt(const char* key) {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return store.GetInt(key, -1);
  }
  // Every item tapped; the result comes up and takes taps.
  UIResult* PlayToTheResult() {
    const int32_t total = map->AllCount;
    EXPECT_GT(total, 0);
    Frames(30);
    TapEveryItem();
    EXPECT_EQ(map->AllFindCount, total);
    UIResult* r = nullptr;
    EXPECT_TRUE(Pump([&] { return (r = Result()) && r->CanClick; }, 300));
    return r;
  }
};

TEST_F(LevelResultScenario, ANewPlayersFirstLevelEndsInItsResultThenNextStartsTheSecond) {
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  const int32_t first = director->curLevelData->ID;
  EXPECT_EQ(UserInfor::Coin(), 0);
  PlayTutorialThrough();  // the lesson comes first
  UIResult* r = PlayToTheResult();
  ASSERT_TRUE(r);
  const auto level = game::DataManager::GetLevelDataByID(first);
  EXPECT_EQ(r->InfoText->text(), "Classic-Harbour Completed!");
  EXPECT_EQ(r->NextText->text(), "Next Map");
  EXPECT_EQ(r->LvText->text(), "Lv.1");
  EXPECT_EQ(UserInfor::Level(), 2);  // counted at opening
  Seconds(1.0f);
  Shot("result_first_level");

  // The plain coins: the continue control shows 2.6 s after the opening.
  ASSERT_TRUE(Pump([&] { return Usable(r->ContinueTextBtnGroup); }, 200));
  ASSERT_TRUE(ui.TapObject(r->ContinueTextBtnGroup->gameObject()));
  ASSERT_TRUE(Pump([&] { return r->CanClick && Usable(r->NextGroup); }, 400));
  Seconds(0.4f);  // the next block's clip
  EXPECT_EQ(UserInfor::Coin(), 20);
  Frames(1);
  EXPECT_EQ(StoredInt("Coin"), 20);
  EXPECT_EQ(StoredInt("Level"), 2);
  Seconds(1.0f);
  Shot("result_first_level_paid");

  ASSERT_TRUE(ui.TapObject(r->NextBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing() && director->curLevelData->ID != first; }));
  EXPECT_FALSE(Result());
  EXPECT_EQ(director->curGameType, GameType::Find);
  EXPECT_EQ(director->curLevelData->ID, director->GetLevelID(2));
  EXPECT_EQ(UserInfor::Coin(), 20);
}

TEST_F(LevelResultScenario, ACalendarLevelWonByTapsMarksItsDayAndGoesHome) {
  Returning(3);
  Boot();
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(30);
  DeclineEventInvitation();
  const engine::DateTime day = engine::DateTime::FromParts(2026, 1, 1, 10, 0, 0).value();
  engine::Clock::Set(day);
  const auto* month = game::DataManager::GetDailyLevelDataByMonth(1);
  ASSERT_TRUE(month && !month->empty());
  director->BeforeDailyStart(month->front(), day, true);
  game::UIStartInfo* rules = nullptr;
  ASSERT_TRUE(Pump([&] {
    rules = manager->CachedPanel<game::UIStartInfo>("StartInfoPanel");
    return rules && rules->gameObject()->activeInHierarchy() && !CloudUp();
  }));
  Seconds(0.5f);
  ASSERT_TRUE(ui.TapObject(rules->startBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  game::DailyController* daily = game::DailyController::Instance();
  ASSERT_FALSE(daily->IsFinished(day));
  const int32_t coins = UserInfor::Coin();

  UIResult* r = PlayToTheResult();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->InfoText->text(), "Quiet Morning Completed!");
  EXPECT_EQ(r->NextText->text(), "Home");
  EXPECT_TRUE(daily->IsFinished(day));
  EXPECT_TRUE(std::filesystem::exists(daily->SaveFilePath()));
  Seconds(2.7f);
  Shot("result_daily");
  ASSERT_TRUE(ui.TapObject(r->NothsBtn->gameObject()));
  Seconds(0.5f);
  ASSERT_TRUE(ui.TapObject(r->NextBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() != GameState::FinishGame; }, 300));
  Frames(30);
  EXPECT_FALSE(Result());
  EXPECT_EQ(UserInfor::Coin(), coins);  // the bonus was declined
  EXPECT_TRUE(MenuShown());
}

}  // namespace
}  // namespace testing_support
