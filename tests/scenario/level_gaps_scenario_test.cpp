// Loose coins, the video offer's quiet cases and a cat level with a lost life, as a player
// meets them on real levels of the demo content: a coin tapped on the map is paid at once and
// flies to the coin counter that shows, the day's coin mission counting it when it lands; a
// configured negative coin reward pays nothing; the offer of free magnifiers never comes on
// the first cat level (free magnifier), in a tutorial or without a video to play; and a cat
// level that costs a life is still played to its result.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "features/mission_controller.h"
#include "foundation/config_info.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "screens/level_panels.h"
#include "screens/tools_video_item.h"
#include "screens/ui_cat_result.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_missing.h"
#include "screens/ui_tutorial.h"
#include "tests/support/level_play.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UserInfor;

// Today's missions with "collect 50 coins" among them (mission 5, type 10).
const char* const kCoinMissionDay =
    R"({"gruopList":[1,2,3,5,4],"curGroupindex":4,"TimeStr":"11/06/2026 04:00:00",)"
    R"("missiondic":{"1":{"missionid":"1","lastvalue":0,"curvalue":0,"curstate":0},)"
    R"("8":{"missionid":"3","lastvalue":0,"curvalue":0,"curstate":0},)"
    R"("10":{"missionid":"5","lastvalue":0,"curvalue":0,"curstate":0},)"
    R"("3":{"missionid":"9","lastvalue":0,"curvalue":0,"curstate":0}},)"
    R"("AutoShowPop":0,"sortKeys":[1,8,10,3]})";

class LevelGapsScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 9, 0, 0));
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
  }
  void TearDown() override {
    game::DataReader::SetBundleTableLoader(nullptr);
    GameSceneScenario::TearDown();
    engine::Clock::Unset();
  }
  game::UIGamePlay* Screen() const {
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  game::UIGamePlay* OpenFindLevel(int32_t level) {
    EXPECT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
    Frames(30);
    DeclineEventInvitation();
    director->StartLevel(game::DataManager::GetLevelDataByID(director->GetLevelID(level)), false);
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(40);  // the strip enters
    return Screen();
  }
  // A returning player with 10 coins and today's coin mission, in level 2's first play.
  game::UIGamePlay* CoinLevelWithTenCoins() {
    Returning(2);
    prefs().SetValueString(game::PrefsConstantVar::MissionSaveData, kCoinMissionDay, true);
    Boot();
    UserInfor::SetCoin(10);
    return OpenFindLevel(2);
  }
  // The loose coins (not video bags) still on the map in the open quarter.
  std::vector<engine::GameObject*> OpenSingleCoins() const {
    std::vector<engine::GameObject*> out;
    for (const auto& ref : map->AllFindCoinItems) {
      const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr;
      if (info && info->itemName == "FindCoin_Single" &&
          map->IsInUnlockMap(ref->transform()->position()))
        out.push_back(ref.Get());
    }
    return out;
  }
  int32_t StoredCoins() const {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return store.GetInt(game::PrefsConstantVar::Coin, -1);
  }
  game::MissionInfo* CoinMission() const {
    game::MissionController* missions = game::MissionController::Instance();
    return missions
               ? missions->getMissionInfoByType(static_cast<int32_t>(game::MissionType::GetCoin))
               : nullptr;
  }
  // Frames until the flight under way lands; where its icon was drawn last.
  engine::Vec2 LastPointOfFlight() {
    game::FlyItem* fly = FlightUnderWay();
    EXPECT_NE(fly, nullptr);
    engine::Vec2 last{};
    for (int i = 0; fly && fly->IsFlying() && i < 120; ++i) {
      UiDriver::ScreenCenterOf(fly->gameObject(), last);
      Frames(1);
    }
    EXPECT_FALSE(fly && fly->IsFlying());
    return last;
  }
  void TapPoint(engine::Vec2 at) {
    engine::InputDriver::Press(at);
    Frames(2);
    engine::InputDriver::Release(at);
    Frames(2);
  }
  bool Offered() const {
    game::UIGamePlay* screen = Screen();
    return screen && screen->curToolVideoItem && screen->curToolVideoItem->isShow;
  }
};

TEST_F(LevelGapsScenario, ALooseCoinIsPaidAtTheTapAndCountsForTheMissionWhenItLandsOnTheCounter) {
  game::UIGamePlay* screen = CoinLevelWithTenCoins();
  ASSERT_NE(screen, nullptr);
  screen->UpdateCoin();
  std::vector<engine::GameObject*> coins = OpenSingleCoins();
  ASSERT_FALSE(coins.empty()) << "the level's first play shows loose coins in its open quarter";
  game::MissionInfo* mission = CoinMission();
  ASSERT_NE(mission, nullptr);
  ASSERT_EQ(mission->curvalue, 0);
  const int32_t found = map->AllFindCount;

  // The tap: the coin leaves the map and is paid and stored before anything lands.
  TapItem(coins[0]);
  EXPECT_FALSE(coins[0]->activeSelf());
  EXPECT_EQ(UserInfor::Coin(), 15);
  EXPECT_EQ(StoredCoins(), 15);
  EXPECT_EQ(map->AllFindCount, found);  // no find of the level
  Frames(20);  // past the pop-up: on its way, and nothing has counted it yet
  ASSERT_NE(FlightUnderWay(), nullptr);
  EXPECT_EQ(mission->curvalue, 0);
  EXPECT_EQ(screen->CoinText->text(), "10");
  Shot("level_gaps_coin_flight");
  // It lands on the top bar's counter, which then shows the coins, and the mission counts.
  const engine::Vec2 top = ScreenPointOf(screen->coinIconTrans->gameObject());
  engine::Vec2 landed = LastPointOfFlight();
  EXPECT_LT(std::hypot(landed.x - top.x, landed.y - top.y), 40) << landed.x << "," << landed.y;
  EXPECT_EQ(mission->curvalue, 5);
  EXPECT_EQ(screen->CoinText->text(), "15");

  // Finds open the next quarter of the map, with another loose coin in it.
  for (int i = 0; i < 60 && OpenSingleCoins().empty(); ++i) {
    engine::GameObject* next = nullptr;
    for (const auto& ref : map->AllItems)
      if (!next && ref && ref->activeSelf() && map->IsInUnlockMap(ref->transform()->position()))
        next = ref.Get();
    if (!next) break;
    TapItem(next);
    // Every third find loses an item of the lost-and-found quest; not now.
    game::UIMissing* quest = manager->CachedPanel<game::UIMissing>("MissingPanel");
    if (quest && quest->isShow) {
      Frames(30);
      ASSERT_TRUE(ui.TapObject(quest->NotNowBtn->gameObject()));
      Frames(40);
    }
  }
  coins = OpenSingleCoins();
  ASSERT_FALSE(coins.empty());
  Frames(60);  // the last find has landed

  // Folded away, the top bar is gone: the next coin flies to the counter that shows.
  ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
  Frames(40);
  ASSERT_TRUE(screen->isInFolder);
  TapItem(coins[0]);
  EXPECT_EQ(UserInfor::Coin(), 20);
  EXPECT_EQ(StoredCoins(), 20);
  Frames(20);  // the second counter has come down; the coin is on its way
  const engine::Vec2 second = ScreenPointOf(screen->coinIconTrans2->gameObject());
  Shot("level_gaps_coin_folded");
  landed = LastPointOfFlight();
  EXPECT_LT(std::hypot(landed.x - second.x, landed.y - second.y), 40)
      << landed.x << "," << landed.y << " vs " << second.x << "," << second.y;
  EXPECT_EQ(mission->curvalue, 10);
}

TEST_F(LevelGapsScenario, NegativeConfiguredCoinRewardsPayNothing) {
  std::string config = DemoTable("ConfigData");
  config =
      std::regex_replace(config, std::regex("FindSingleCoinReward,5"), "FindSingleCoinReward,-5");
  config =
      std::regex_replace(config, std::regex("FindVideoCoinReward,50"), "FindVideoCoinReward,-50");
  UseDesignTable("ConfigData", config);
  ASSERT_EQ(game::ConfigInfo::GetInt("FindSingleCoinReward", 5), -5);
  game::UIGamePlay* screen = CoinLevelWithTenCoins();
  ASSERT_NE(screen, nullptr);
  std::vector<engine::GameObject*> coins = OpenSingleCoins();
  ASSERT_FALSE(coins.empty());
  TapItem(coins[0]);
  Frames(90);  // landed
  EXPECT_FALSE(coins[0]->activeSelf());
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_EQ(CoinMission()->curvalue, 0);

  // The video bag offers nothing and a finished video pays nothing.
  EXPECT_EQ(game::UIFindCoin::Reward(), 0);
  game::UIFindCoin* bag = game::ui_findcoin();
  ASSERT_NE(bag, nullptr);
  bag->ShowUI(nullptr);
  EXPECT_EQ(bag->RewardText->text(), "x0");
  Frames(75);
  host->SetAnswer("internalIsVideoAdsReady", 1);
  host->AnswerOnCall("internalShowVideoAds", "VideoAdsClosedCallBack", "rewarded");
  ASSERT_TRUE(ui.TapObject(bag->VideoBtn->gameObject()));
  Frames(240);
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_GE(UserInfor::Coin(), 0);
}

// ---- the video offer of free magnifiers: the cases where it never comes ----

struct QuietCase {
  const char* name;
  bool videoReady;
  enum Level { SecondFind, FirstFindInTutorial, FirstCatLevel } level;
  bool offered;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class OfferScenario : public LevelGapsScenario, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(OfferScenario, TheOfferOfFreeMagnifiersComesOnlyWhenItMay) {
  const QuietCase& c = GetParam();
  host->SetAnswer("internalIsVideoAdsReady", c.videoReady ? 1 : 0);
  Returning(2);
  if (c.level == QuietCase::FirstFindInTutorial) {
    // A new player's first level, whose lesson starts.
    UserInfor::SetLevel(1);
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, true, true);
  }
  Boot();
  UserInfor::SetMagnifier(0);
  UserInfor::SetCompass(0);
  game::UIGamePlay* screen = nullptr;
  if (c.level == QuietCase::FirstCatLevel) {
    // A new player (the tutorial flag still set) in the first cat level: the magnifier is free.
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, true, true);
    UserInfor::SetCatLevel(1);
    director->StartCatLevel(game::DataManager::GetCatLevelDataByID(1), false);
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    Frames(40);
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isMagnifierNoLimit);
  } else {
    if (c.level == QuietCase::SecondFind) {
      screen = OpenFindLevel(2);
    } else {
      ASSERT_TRUE(Pump([&] { return Playing(); }));  // a new player goes straight in
      Frames(40);
      screen = Screen();
    }
    ASSERT_NE(screen, nullptr);
  }
  if (c.level == QuietCase::FirstFindInTutorial) {
    EXPECT_TRUE(game::UITutorial::IsInToturial());
    EXPECT_TRUE(screen->isInTutorial);
  }
  ASSERT_NE(screen->curToolVideoItem, nullptr);
  // Long quiet play: well past the half minute after which the offer may come.
  screen->CalShowToolVideoTime = 0;
  for (int i = 0; i < 4; ++i) {
    screen->Tick(15);
    Frames(10);
  }
  EXPECT_EQ(Offered(), c.offered);
  if (!c.offered) Shot((std::string("level_gaps_no_offer_") + c.name).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    LevelGapsScenario, OfferScenario,
    ::testing::Values(QuietCase{"ready", true, QuietCase::SecondFind, true},
                      QuietCase{"no_video", false, QuietCase::SecondFind, false},
                      QuietCase{"tutorial", true, QuietCase::FirstFindInTutorial, false},
                      QuietCase{"free_magnifier", true, QuietCase::FirstCatLevel, false}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

// ---- a cat level with a lost life, to its result ----

TEST_F(LevelGapsScenario, ACatLevelThatCostsALifeIsStillPlayedToItsResult) {
  Returning(3);
  UserInfor::SetCatLevel(3);
  prefs().SetValueBool("TutorialLife", false, true);
  Boot();
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(30);
  DeclineEventInvitation();
  director->StartCatLevel(game::DataManager::GetCatLevelDataByID(3), false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  game::UIGamePlay* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // Taps reach the map once the cat camera's opening zoom has ended.
  ASSERT_TRUE(Pump(
      [&] { return screen->CanClickBtn() && game::CameraController::Instance()->IsMapCanChange; },
      600));
  ASSERT_EQ(screen->curLife, 5);

  // Taps on the map's background: the first is forgiven, the next a second later costs a life.
  const engine::Vec2 nothing = EmptyMapPoint();
  TapPoint(nothing);
  EXPECT_EQ(screen->curLife, 5);
  Frames(70);
  TapPoint(nothing);
  EXPECT_EQ(screen->curLife, 4);
  EXPECT_EQ(screen->LifeText->text(), "4");
  Frames(30);
  Shot("level_gaps_cat_life_lost");

  TapEveryItem();
  ASSERT_EQ(map->AllFindCount, map->AllCount);
  EXPECT_EQ(screen->curLife, 4);
  game::UICatResult* result = nullptr;
  ASSERT_TRUE(Pump(
      [&] {
        result = manager->CachedPanel<game::UICatResult>("CatResultPanel");
        return result && result->gameObject()->activeSelf();
      },
      600));
  EXPECT_EQ(UserInfor::CatLevel(), 4);
  Frames(30);
  Shot("level_gaps_cat_result");
}

}  // namespace
}  // namespace testing_support
