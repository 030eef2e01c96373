// The game director drives the whole game headless on the demo world: a new player's first
// launch goes straight into level 1 behind the cloud; a returning player gets the start-up
// pop-ups one after another; a finished level ends once and the way home shows the menu again;
// a replay and the next level load behind the cloud; a map that cannot load ends on the home
// page with a message; coins paid before a focus loss survive the process being killed; and the
// event invitation starts a run whose sub-levels are tapped through, one after another, to the
// event result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/content/world_registration.h"
#include "engine/core/time.h"
#include "engine/data/clock.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "engine/ui/text.h"
#include "features/event_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/reward_item.h"
#include "foundation/table_rows_levels.h"
#include "foundation/time_util.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_cloud.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"
#include "interface/ui_tips.h"
#include "interface/ui_upgrade.h"
#include "menu/menu_controller.h"
#include "scenes/game_scene.h"
#include "screens/ui_event_pop.h"
#include "screens/ui_event_result.h"
#include "screens/ui_game_play.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/host_events.h"
#include "tests/support/killed_child.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::DirectorHooks;
using game::GameManager;
using game::GameState;
using game::GameType;
using game::MapLoadState;
using game::PrefsConstantVar;
using game::UserInfor;

class DirectorScenario : public GameSceneScenario {};

TEST_F(DirectorScenario, ANewPlayerGoesStraightIntoLevelOne) {
  int bonus = 0;
  DirectorHooks::DailyBonusShowUI = [&](std::function<void()>) { ++bonus; };
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  EXPECT_EQ(director->curGameType, GameType::Find);
  ASSERT_TRUE(director->curLevelData);
  EXPECT_EQ(director->curLevelData->ID, director->GetLevelID(1));
  EXPECT_GT(map->AllCount, 0);
  EXPECT_FALSE(MenuShown());
  // The starter set, and no pop-up of the chain at this launch; the permission waits for the
  // end of the level.
  EXPECT_EQ(UserInfor::Magnifier(), 3);
  EXPECT_EQ(UserInfor::Compass(), 1);
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_TRUE(director->needShowPermission);
  EXPECT_EQ(host->CallCount("requestPermission"), 0u);
  EXPECT_EQ(bonus, 0);
  EXPECT_TRUE(director->isFinishStart());
  // Play has started: the level's record is kept.
  ASSERT_TRUE(game::LevelController::Instance()->curProgressData);
  const Picture p = Shot("director_level1");
  EXPECT_FALSE(p.rgba.empty());
}

TEST_F(DirectorScenario, AReturningPlayerGetsThePopUpsInTheirOrder) {
  Returning(3);
  host->SetAnswer("getPermissionState", 1);
  game::FileUpdateHelper::versionUpdate = 1;  // a newer version exists: the prompt can close
  std::vector<std::string> order;
  std::function<void()> closeBonus, closeMissions;
  Boot([&] {
    DirectorHooks::DailyBonusShowUI = [&](std::function<void()> closed) {
      order.push_back("bonus");
      closeBonus = std::move(closed);
    };
    DirectorHooks::ShowMissionUI = [&](std::function<void()> closed) {
      order.push_back("missions");
      closeMissions = std::move(closed);
    };
    // The demo's first page always runs an event.
    DirectorHooks::EventPopShowUI = [&](std::shared_ptr<game::EventData>) {
      order.push_back("invite");
    };
    auto* missions = game::MissionController::Instance();
    ASSERT_TRUE(missions && missions->curSaveData);
    missions->curSaveData->AutoShowPop = 1;
  });
  // The permission request comes 0.2 s after the start, the upgrade prompt with it.
  game::UIUpgrade* upgrade = manager->ui_upgrade();
  ASSERT_TRUE(Pump([&] { return upgrade->gameObject()->activeInHierarchy(); }, 60));
  EXPECT_EQ(host->CallCount("requestPermission"), 1u);
  EXPECT_TRUE(order.empty());
  Frames(60);
  Shot("director_upgrade");
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);  // "later"
  ASSERT_TRUE(Pump([&] { return !order.empty(); }, 120));
  EXPECT_EQ(order, std::vector<std::string>{"bonus"});
  closeBonus();
  EXPECT_EQ(order, (std::vector<std::string>{"bonus", "missions"}));
  closeMissions();
  EXPECT_EQ(order, (std::vector<std::string>{"bonus", "missions", "invite"}));
  EXPECT_FALSE(prefs().GetValueString(PrefsConstantVar::EventPopTime, "").empty());
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_TRUE(MenuShown());
}

TEST_F(DirectorScenario, TheRatingPromptComesAtTheTwentyFifthFindAwayFromAnAd) {
  engine::Clock::Set(engine::DateTime::FromParts(2026, 5, 4, 2, 30, 0).value());
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  ASSERT_TRUE(director->NeedRate);  // never shown before: armed at the launch
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  game::UIRate* rate = manager->ui_rate();
  PlayTutorialThrough();  // a new player's first level starts with its lesson, and its finds
  const int32_t lessonFinds = director->RateItemNum;
  director->CheckRate(24 - lessonFinds);
  EXPECT_FALSE(rate->isShow);
  // An interstitial 10 s ago holds it back, and so does a busy level screen.
  director->LastInGameAdTime = static_cast<float>(engine::Time::UnscaledTime()) - 10;
  director->CheckRate(1);
  EXPECT_FALSE(rate->isShow);
  director->LastInGameAdTime = -100;
  screen->isShowBoxReward = true;
  director->CheckRate(1);
  EXPECT_FALSE(rate->isShow);
  screen->isShowBoxReward = false;
  director->CheckRate(1);
  EXPECT_TRUE(rate->isShow);
  EXPECT_FALSE(director->NeedRate);
  // Shown at 02:30: armed again from 04:00 the same day.
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::NextShowRate, ""), "04/05/2026 04:00:00");
  EXPECT_EQ(prefs().GetValueInt(PrefsConstantVar::RateFindItemNum, -1), 0);
  Frames(40);
  Shot("director_rate");
}

TEST_F(DirectorScenario, AFinishedLevelEndsOnceAndTheWayHomeShowsTheMenu) {
  int results = 0, bonus = 0;
  DirectorHooks::DailyBonusShowUI = [&](std::function<void()>) { ++bonus; };
  Boot();
  DirectorHooks::ShowResult = [&](const game::LevelData* level, GameType type) {
    ++results;
    EXPECT_EQ(type, GameType::Find);
    EXPECT_TRUE(level && level->ID == director->GetLevelID(1));
  };
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(30);
  director->GameFinished(0);
  director->GameFinished(0);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);

  director->BackToHome(GameType::Find);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_NE(map->LoadState(), MapLoadState::Loaded);
  EXPECT_TRUE(map->AllItems.empty());
  EXPECT_TRUE(MenuShown());
  // After the first tutorial level the permission is asked 0.2 s later, then the chain.
  EXPECT_EQ(host->CallCount("requestPermission"), 0u);
  EXPECT_EQ(bonus, 0);
  Frames(15);
  EXPECT_EQ(host->CallCount("requestPermission"), 1u);
  EXPECT_EQ(bonus, 1);
  EXPECT_FALSE(director->needShowPermission);
  Frames(30);
  Shot("director_home_after_level");
}

TEST_F(DirectorScenario, EveryItemTappedThroughTheCameraFinishesTheLevelOnce) {
  int results = 0;
  Boot();
  DirectorHooks::ShowResult = [&](const game::LevelData*, GameType) { ++results; };
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  const int32_t total = map->AllCount;
  ASSERT_GT(total, 0);
  Frames(30);
  PlayTutorialThrough();  // its lesson finds two items for the player
  TapEveryItem();
  ASSERT_EQ(map->AllFindCount, total);
  // The level screen ends the level once its count reaches the total, as the last find lands.
  Frames(60);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
  map->ShowGrayToLightAllMap();  // a second end report opens nothing more
  Frames(2);
  EXPECT_EQ(results, 1);
  director->BackToHome(GameType::Find);
  Frames(30);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_TRUE(MenuShown());
  Shot("director_home_after_taps");
}

TEST_F(DirectorScenario, AReplayAndTheNextLevelLoadBehindTheCloud) {
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  DirectorHooks::ShowResult = [](const game::LevelData*, GameType) {};
  const int32_t first = director->curLevelData->ID;

  // Each frame until play resumes: the old map goes and the new one loads only while the cloud
  // covers the screen.
  auto reloadBehindTheCloud = [&](const std::function<void()>& start) {
    director->GameFinished(0);
    start();
    bool sawUnload = false, unloadUncovered = false;
    for (int i = 0; i < 3000 && !(sawUnload && Playing()); ++i) {
      Frames(1);
      if (map->LoadState() != MapLoadState::Loaded) {
        sawUnload = true;
        if (!CloudUp()) unloadUncovered = true;
      }
    }
    EXPECT_TRUE(sawUnload);
    EXPECT_FALSE(unloadUncovered);
    EXPECT_TRUE(Playing());
  };
  reloadBehindTheCloud([&] { director->ReStartGameCurLevel(GameType::Find, false, false); });
  EXPECT_EQ(director->curLevelData->ID, first);

  UserInfor::SetLevel(2);  // the result screen has counted the level
  reloadBehindTheCloud([&] { director->StartGameNextLevel(); });
  EXPECT_EQ(director->curGameType, GameType::Find);
  EXPECT_EQ(director->curLevelData->ID, director->GetLevelID(2));
  EXPECT_NE(director->curLevelData->ID, first);
  // The next level consumed the owed permission request.
  EXPECT_EQ(host->CallCount("requestPermission"), 1u);
  Shot("director_level2");
}

TEST_F(DirectorScenario, AMapThatCannotLoadEndsOnTheHomePageWithAMessage) {
  Returning(3);
  DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
  Boot();
  ASSERT_EQ(director->CurrentGameState(), GameState::Home);
  auto broken = std::make_shared<game::LevelData>(*game::DataManager::GetLevelDataByID(2));
  broken->mMapAsset = "NoSuch_Map";
  director->StartLevel(broken, false);
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() == GameState::Home && !CloudUp(); }));
  EXPECT_TRUE(console->ContainsSubstring("the level's map did not load"));
  EXPECT_TRUE(MenuShown());
  auto* tips = manager->CachedPanel<game::UITips>("TipsPanel");
  ASSERT_TRUE(tips);
  EXPECT_TRUE(tips->gameObject()->activeInHierarchy());
  EXPECT_EQ(tips->mainText->text(), "This map could not be opened. Please try again later.");
  Frames(30);
  Shot("director_map_failed");
  // Its button, tapped where the player sees it, closes it on the home page.
  ASSERT_TRUE(ui.TapObject(tips->buttonSingle->gameObject()));
  Frames(60);
  EXPECT_FALSE(tips->gameObject()->activeInHierarchy() && tips->CurGroup->alpha > 0);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
}

TEST_F(DirectorScenario, CoinsPaidBeforeAFocusLossSurviveAKilledProcess) {
  Returning(3);
  DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
  Boot();
  UserInfor::SetCoin(10);
  Frames(2);  // committed
  for (bool focusLost : {false, true}) {
    InKilledChild([&] {
      director->GetReward({game::RewardItem("1001", 100)}, {}, nullptr, nullptr, "test", false,
                          false);
      if (focusLost) rt().SendFocus(false);
    });
    // What the disk holds now, as the next launch would read it.
    engine::KeyValueStore stored(engine::KeyValueStore::Shared().File());
    EXPECT_EQ(stored.GetInt(PrefsConstantVar::Coin, -1), focusLost ? 110 : 10) << focusLost;
  }
}

TEST_F(DirectorScenario, TheInvitationStartsAnEventWhoseSubLevelsArePlayedByTapsToItsResult) {
  // The demo clock: event 4 runs on the first page, event 5 across New Year on the third.
  engine::Clock::Set(engine::DateTime::FromParts(2026, 12, 28, 10, 0, 0).value());
  Returning(3);
  DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  Boot();
  // The home chain ends with the invitation to the newest running event.
  game::UIEventPop* pop = nullptr;
  ASSERT_TRUE(Pump(
      [&] {
        pop = manager->CachedPanel<game::UIEventPop>("EventPopPanel");
        return pop && pop->gameObject()->activeInHierarchy();
      },
      120));
  std::shared_ptr<game::EventData> invited = pop->curEvent;
  ASSERT_TRUE(invited);
  EXPECT_EQ(invited->ID, "5");
  EXPECT_EQ(pop->titleText->text(), "Winter Feast");
  EXPECT_EQ(pop->infoText->text(), "Find everything in Winter Feast!\nLimited time event");
  Frames(30);
  Shot("event_invitation");
  auto* events = game::EventController::Instance();
  ASSERT_NE(events, nullptr);

  // Start, then close at once: the event starts once and the popup closes once.
  ASSERT_TRUE(ui.TapObject(pop->startBtn->gameObject()));
  EXPECT_EQ(pop->ClickState, 1);
  pop->onClickClose();
  EXPECT_EQ(pop->ClickState, 1);
  ASSERT_TRUE(events->curEventData);
  EXPECT_EQ(events->curEventData->ID, "5");
  const game::RowList<game::EventLevelData> run = events->curLevelDataList;
  ASSERT_EQ(run.size(), 3u);
  for (size_t i = 0; i < run.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    EXPECT_EQ(director->curGameType, GameType::Event);
    EXPECT_EQ(events->GetCurEventLevelData(), run[i]);
    EXPECT_EQ(map->AllCount, invited->GetLevelTarget(static_cast<int32_t>(i)));
    const game::SaveProgressEventData* record = events->GetSaveData("5");
    ASSERT_TRUE(record);  // entered once play started
    EXPECT_EQ(record->playstate, 1);
    if (i == 0) Shot("director_event_sublevel");
    Frames(30);
    TapEveryItem();
    ASSERT_EQ(map->AllFindCount, map->AllCount);
    Frames(60);  // the last find lands and the level screen ends the sub-level
  }
  // The event result opens with the run's total time: three stars, three boxes to open.
  game::UIEventResult* result = nullptr;
  ASSERT_TRUE(Pump([&] {
    result = manager->CachedPanel<game::UIEventResult>("EventResultPanel");
    return result && result->gameObject()->activeSelf();
  }, 120));
  const float resultTime = events->curUsedTime;
  EXPECT_GT(resultTime, 1.5f);
  EXPECT_EQ(result->TimeText->text(),
            game::TimeUtil::GetTimerString(static_cast<int64_t>(resultTime), true));
  EXPECT_EQ(result->StarCount, 3);
  const game::SaveProgressEventData* record = events->GetSaveData("5");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->playstate, 2);
  EXPECT_EQ(record->totalTime, static_cast<int32_t>(resultTime));
  EXPECT_EQ(record->startTime, "20/12/2024 00:00:00");
  const auto sent = AnalyticsEvents(*host);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Hide_begin|Hide_begin_param|5"), sent.end());

  // Each box is taken plainly by a tap; it is recorded as paid in the same frame.
  const int32_t coins = UserInfor::Coin();
  const int32_t magnifiers = UserInfor::Magnifier(), compasses = UserInfor::Compass();
  const int32_t boxCoins[] = {30, 60, 100};
  int32_t paid = 0;
  for (int32_t box = 1; box <= 3; ++box) {
    SCOPED_TRACE(box);
    ASSERT_TRUE(Pump([&] {
      return result->CurClaimBox == box && result->ContinueTextBtnGroup->alpha > 0.99f;
    }, 600));
    if (box == 1) Shot("director_event_result");
    ASSERT_TRUE(ui.TapObject(result->ContinueTextBtnGroup->gameObject()));
    paid += boxCoins[box - 1];
    EXPECT_EQ(UserInfor::Coin(), coins + paid);
    EXPECT_TRUE(events->GetSaveData("5")->IsClaimedBox(box));
  }
  EXPECT_EQ(UserInfor::Magnifier(), magnifiers + 2);
  EXPECT_EQ(UserInfor::Compass(), compasses + 1);
  // Then home to the event page, where the event's sub-levels are drawn anew for the next run.
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() == GameState::Event; }, 600));
  ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
  EXPECT_FALSE(manager->CachedPanel<game::UIEventResult>("EventResultPanel"));
  ASSERT_TRUE(events->GetFirstSubLevel(*invited));
}

}  // namespace
}  // namespace testing_support
