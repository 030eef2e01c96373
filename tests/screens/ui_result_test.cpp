// The level result window on its real template over the game scene: what each mode shows and
// stores at opening, the coins it pays (plain, multiplied by the slider's video, the Challenge
// bonus, the Coin claim), video answers that come late or twice, the ways on, the back key,
// the mode buttons' unlock looks, and a process killed around the opening and the claim.

#include "screens/ui_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_controller.h"
#include "menu/daily_controller.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/killed_child.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::SingleMapInfo;
using game::UIResult;
using game::UserInfor;

class ResultTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UserInfor::SetCoin(100);
    Frames(2);
  }
  game::LevelController* Progress() const { return game::LevelController::Instance(); }
  // The director as a level of `type` on map `levelId` has just been won.
  void Won(GameType type, int32_t levelId, bool premium = false) {
    director->curGameType = type;
    director->curLevelData = game::DataManager::GetLevelDataByID(levelId);
    director->IsInPremium = premium;
    director->SetCurrentGameState(GameState::InGame);
  }
  void WonChallenge(int32_t series, int32_t level) {
    Won(GameType::Challenge, 1);
    director->curChallengeTypeData = game::DataManager::GetChallengeTypeDataList()[series - 1];
    const auto* rows = game::DataManager::GetChallengeDataByGroupId(series);
    director->curChallengeData = rows->at(static_cast<size_t>(level));
    director->curChallengeLevel = level;
  }
  void WonDaily(engine::DateTime day, bool today) {
    Won(GameType::Daily, 1);
    director->curDailyData = game::DataManager::GetDailyLevelDataByMonth(day.Month())->front();
    director->curDay = day;
    director->IsToday = today;
  }
  void SetMap(int32_t levelId, SingleMapInfo info) {
    Progress()->SaveMapInfo(*game::DataManager::GetLevelDataByID(levelId), info);
  }
  SingleMapInfo Map(int32_t levelId) {
    return Progress()->GetMapInfo(*game::DataManager::GetLevelDataByID(levelId));
  }
  // The level ends as the level screen ends it; the window takes taps once shown.
  UIResult* Open() {
    director->GameFinished(0);
    UIResult* result = Live();
    EXPECT_TRUE(result);
    if (!result) return nullptr;
    EXPECT_FALSE(result->CanClick);
    EXPECT_TRUE(Pump([&] { return result->CanClick; }, 120));
    return result;
  }
  UIResult* Live() const {
    UIResult* r = manager->CachedPanel<UIResult>("ResultPanel");
    return r && r->gameObject()->activeInHierarchy() ? r : nullptr;
  }
  void Close() {
    if (UIResult* r = Live()) r->DirCloseUI();
    Frames(2);
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.99f; }
  static bool Usable(const engine::Ref<engine::CanvasGroup>& g) {
    return Shown(g) && g->interactable && g->blocksRaycasts;
  }
  static std::string State(const engine::Ref<engine::Animator>& a) {
    return a ? a->GetCurrentAnimatorStateInfo(0).name : "";
  }
  static float Y(const engine::Ref<engine::Transform>& t) { return t->localPosition().y; }
  void VideoWillFinish(bool finished) { testing_support::VideoWillFinish(*host, finished); }
  bool Logged(const std::string& what) const { return CalledWith(*host, what); }
  // The coins of the slider reward have landed: the next step is offered.
  void ToNextStep(UIResult* r) {
    ASSERT_TRUE(Pump([&] { return r->CanClick && Usable(r->NextGroup); }, 400));
    Seconds(0.4f);  // the next block's clip
  }
};

TEST_F(ResultTest, EachModeShowsItsTextsAndStoresItsProgressAtOpening) {
  struct Case {
    const char* name;
    std::function<void()> won;
    const char* info;
    const char* next;  // the label of the button that leads on
    const char* lv;    // empty: no level label
    int32_t nextState;
    const char* coin;
    float midY, nextY;
    bool slider;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"find, the player's level",
       [&] {
         UserInfor::SetLevel(3);
         SetMap(3, {.FindLevel = 0});
         Won(GameType::Find, 3);
       },
       "Classic-Garden Completed!", "Next Map", "Lv.1", 1, "x20", 325, -500, true,
       [&] {
         EXPECT_EQ(UserInfor::Level(), 4);
         EXPECT_EQ(Map(3).FindLevel, 1);
       }},
      {"find, replayed behind the player",
       [&] {
         UserInfor::SetLevel(4);
         SetMap(2, {.FindLevel = 2, .MatchLevel = 1});
         Won(GameType::Find, 2);
       },
       "Classic-Kitchen Completed!", "Home", "Lv.3", 0, "x20", 325, -500, true,
       [&] {
         EXPECT_EQ(UserInfor::Level(), 4);
         EXPECT_EQ(Map(2).FindLevel, 3);
       }},
      {"find, the last level",
       [&] {
         UserInfor::SetLevel(6);
         SetMap(6, {});
         Won(GameType::Find, 6);
       },
       "Classic-Attic Completed!", "Home", "Lv.1", 0, "x20", 325, -500, true,
       [&] { EXPECT_EQ(UserInfor::Level(), 7); }},
      {"find, a premium map",
       [&] {
         UserInfor::SetLevel(3);
         Won(GameType::Find, 3, true);
       },
       "Classic-Garden Completed!", "Home", "Lv.2", 0, "x20", 325, -500, true,
       [&] { EXPECT_EQ(UserInfor::Level(), 3); }},
      {"match",
       [&] {
         SetMap(2, {.FindLevel = 1, .MatchLevel = 0});
         Won(GameType::Match, 2);
       },
       "Match-Kitchen Completed!", "Home", "Lv.1", 0, "x20", 325, -500, true,
       [&] { EXPECT_EQ(Map(2).MatchLevel, 1); }},
      {"coin, 35 collected",
       [&] {
         SetMap(1, {.FindLevel = 2, .MatchLevel = 2, .CoinLevel = 1});
         Won(GameType::Coin, 1);
         map->AllCoinFindCount = 35;
       },
       "Bonus-Harbour Completed!", "Claim", "Lv.1", 0, "x35", 275, -500, false,
       [&] {
         EXPECT_EQ(UserInfor::Coin(), 135);  // credited at opening
         EXPECT_EQ(Map(1).CoinLevel, 1);     // only read
       }},
      {"coin, none collected",
       [&] {
         SetMap(1, {.FindLevel = 2, .MatchLevel = 2, .CoinLevel = 1});
         Won(GameType::Coin, 1);
         map->AllCoinFindCount = 0;
       },
       "Bonus-Harbour Completed!", "Claim", "Lv.1", 0, "x0", 275, -500, false,
       [&] { EXPECT_EQ(UserInfor::Coin(), 100); }},
      {"challenge, progress made",
       [&] {
         prefs().SetValueInt("Challange_1", 0, false);
         WonChallenge(1, 0);
       },
       "Cat Challenge - 1 Completed!", "Continue", "", 1, "x40", 220, -415, false,
       [&] { EXPECT_EQ(prefs().GetValueInt("Challange_1", -1), 1); }},
      {"challenge, the series' last level",
       [&] {
         prefs().SetValueInt("Challange_1", 4, false);
         WonChallenge(1, 4);
       },
       "Cat Challenge - 5 Completed!", "Home", "", 0, "x40", 220, -415, false,
       [&] { EXPECT_EQ(prefs().GetValueInt("Challange_1", -1), 5); }},
      {"challenge, replayed behind the progress",
       [&] {
         prefs().SetValueInt("Challange_2", 3, false);
         WonChallenge(2, 1);
       },
       "Ninja Challenge - 2 Completed!", "Home", "", 0, "x40", 220, -415, false,
       [&] { EXPECT_EQ(prefs().GetValueInt("Challange_2", -1), 3); }},
      {"daily", [&] { WonDaily(engine::DateTime::FromParts(2026, 1, 1, 0, 0, 0).value(), false); },
       "Quiet Morning Completed!", "Home", "", 0, "x40", 220, -415, false,
       [&] {
         EXPECT_TRUE(game::DailyController::Instance()->IsFinished(
             engine::DateTime::FromParts(2026, 1, 1, 0, 0, 0).value()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfor::SetCoin(100);
    c.won();
    UIResult* r = Open();
    ASSERT_TRUE(r);
    const bool premium = director->IsInPremium;
    EXPECT_EQ(r->InfoText->text(), c.info);
    EXPECT_EQ((premium ? r->PremiumNextText : r->NextText)->text(), c.next);
    EXPECT_EQ(Shown(r->LvGroup), *c.lv != 0);
    if (*c.lv) EXPECT_EQ(r->LvText->text(), c.lv);
    EXPECT_EQ(r->NextState, c.nextState);
    EXPECT_EQ(r->CoinText->text(), c.coin);
    EXPECT_TRUE(Shown(r->CoinGroup));
    EXPECT_FLOAT_EQ(Y(r->MidTra), c.midY);
    EXPECT_FLOAT_EQ(Y(r->nextBtnTra), c.nextY);
    EXPECT_EQ(Shown(r->PremiumHomeGroup), premium);
    EXPECT_EQ(Shown(r->NextGroup), !premium);
    EXPECT_FALSE(Shown(r->CloseGroup));
    EXPECT_EQ(r->curVideoSlider->IsPlay, c.slider);
    const bool bonus =
        director->curGameType == GameType::Challenge || director->curGameType == GameType::Daily;
    EXPECT_EQ(Shown(r->ModeGroup), !bonus);
    EXPECT_EQ(State(r->BtnAnimator), c.slider ? "ShowSliderCoin"
                                     : bonus  ? "ShowCoinAndVideo"
                                              : "ShowNextAndCoin");
    c.check();
    Seconds(0.6f);
    Shot(std::string("result_") + c.name);
    Close();
  }
}

TEST_F(ResultTest, TheFindRewardPaysTheBaseCoinsOnceThenOffersTheNextLevel) {
  UserInfor::SetLevel(3);
  Won(GameType::Find, 3);
  UIResult* r = Open();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->DoubleCoinText->text(), std::to_string(r->DoubleNum * 20));
  // The plain take shows 2.6 s after opening.
  EXPECT_FALSE(Usable(r->ContinueTextBtnGroup));
  Seconds(2.3f);
  ASSERT_TRUE(Usable(r->ContinueTextBtnGroup));
  Shot("result_find_slider");
  ASSERT_TRUE(ui.TapObject(r->ContinueTextBtnGroup->gameObject()));
  EXPECT_EQ(UserInfor::Coin(), 120);
  EXPECT_FALSE(r->CanClick);  // the coins fly
  EXPECT_FALSE(Shown(r->CoinGroup));
  // A second tap while they fly pays nothing.
  r->OnClickContinueTextBtn();
  ToNextStep(r);
  EXPECT_EQ(UserInfor::Coin(), 120);
  EXPECT_EQ(State(r->BtnAnimator), "ShowSliderCoinToNext");
  EXPECT_TRUE(Shown(r->CloseGroup));  // home beside the next level
  Seconds(0.5f);
  Shot("result_find_next");
  // A video answer now, for a video never asked here, pays nothing.
  r->DoubleSliderVideoFinish(true);
  Frames(90);
  EXPECT_EQ(UserInfor::Coin(), 120);
}

TEST_F(ResultTest, AFinishedVideoMultipliesTheCoinsOnceAndLateAnswersPayNothing) {
  UserInfor::SetLevel(3);
  Won(GameType::Find, 3);
  UIResult* r = Open();
  ASSERT_TRUE(r);
  VideoWillFinish(true);
  ASSERT_TRUE(ui.TapObject(r->VideoBtnGroup->gameObject()));
  EXPECT_FALSE(r->curVideoSlider->IsPlay);  // the needle stops where it is
  const int32_t n = r->DoubleNum;
  EXPECT_TRUE(n == 5 || n == 8 || n == 9 || n == 10) << n;
  // The count-up, then the payment 0.9 s after the answer.
  ASSERT_TRUE(Pump([&] { return r->IsWatchVideo; }, 300));
  Seconds(0.5f);
  EXPECT_EQ(UserInfor::Coin(), 100);
  r->DoubleSliderVideoFinish(true);  // a second answer during the count-up
  ASSERT_TRUE(Pump([&] { return UserInfor::Coin() != 100; }, 60));
  EXPECT_EQ(r->CoinText->text(), "x" + std::to_string(20 * n));
  EXPECT_EQ(UserInfor::Coin(), 100 + 20 * n);
  EXPECT_TRUE(r->IsWatchVideo);
  ToNextStep(r);
  r->DoubleSliderVideoFinish(true);  // and one after the coins have landed
  Frames(120);
  EXPECT_EQ(UserInfor::Coin(), 100 + 20 * n);
  EXPECT_TRUE(Logged("Find_result_AD_show"));
  EXPECT_TRUE(Logged("Find_result_AD_finish"));
}

TEST_F(ResultTest, ASkippedVideoGivesTheOffersBackAndAVideoAnsweredAfterTheClaimPaysNothing) {
  Won(GameType::Match, 2);
  UIResult* r = Open();
  ASSERT_TRUE(r);
  VideoWillFinish(false);
  ASSERT_TRUE(ui.TapObject(r->VideoBtnGroup->gameObject()));
  ASSERT_TRUE(Pump([&] { return Logged("Match_result_AD_skip"); }, 200));
  EXPECT_TRUE(r->CanClick);
  EXPECT_FALSE(r->curVideoSlider->IsPlay);
  EXPECT_EQ(UserInfor::Coin(), 100);
  // The plain coins taken, then finished answers arrive: they pay nothing.
  Seconds(2.2f);
  ASSERT_TRUE(ui.TapObject(r->ContinueTextBtnGroup->gameObject()));
  EXPECT_EQ(UserInfor::Coin(), 120);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  host->Send("VideoAdsClosedCallBack", "rewarded");
  ToNextStep(r);
  Frames(90);
  EXPECT_EQ(UserInfor::Coin(), 120);
}

TEST_F(ResultTest, TheBonusPaysOnlyThroughAVideoOnceAndNoThanksLeavesItUnpaid) {
  // Declined while a video is slow to answer: nothing paid, and the late answer pays nothing.
  WonDaily(engine::DateTime::FromParts(2026, 1, 2, 0, 0, 0).value(), true);
  UIResult* r = Open();
  ASSERT_TRUE(r);
  EXPECT_FALSE(Shown(r->NoThsGroup));
  host->SetAnswer("internalIsVideoAdsReady", 1);
  ASSERT_TRUE(Tap(r->VideoBtn.Get()));
  Seconds(2.3f);
  ASSERT_TRUE(Shown(r->NoThsGroup));  // 2.6 s after opening
  ASSERT_TRUE(Tap(r->NothsBtn.Get()));
  EXPECT_TRUE(r->CanClick);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Seconds(0.5f);
  EXPECT_EQ(UserInfor::Coin(), 100);
  EXPECT_FALSE(Shown(r->CoinGroup));
  EXPECT_EQ(State(r->BtnAnimator), "ChangeToNext");
  Close();

  // Watched: the challenge bonus, once.
  prefs().SetValueInt("Challange_1", 0, false);
  WonChallenge(1, 0);
  r = Open();
  ASSERT_TRUE(r);
  Seconds(2.3f);
  Shot("result_challenge_bonus");
  VideoWillFinish(true);
  ASSERT_TRUE(Tap(r->VideoBtn.Get()));
  ASSERT_TRUE(Pump([&] { return UserInfor::Coin() == 140; }, 200));
  r->DoubleVideoFinish(true);
  ASSERT_TRUE(Pump([&] { return r->CanClick; }, 400));
  EXPECT_EQ(UserInfor::Coin(), 140);
  EXPECT_EQ(State(r->BtnAnimator), "ChangeToNext");
  EXPECT_TRUE(Shown(r->CloseGroup));
  EXPECT_TRUE(Logged("Cha_result_AD_finish"));
}

TEST_F(ResultTest, TheCoinClaimFliesTheCollectedCoinsInOnceThenGoesHome) {
  SetMap(1, {.FindLevel = 2, .MatchLevel = 2, .CoinLevel = 1});
  Won(GameType::Coin, 1);
  map->AllCoinFindCount = 35;
  UIResult* r = Open();
  ASSERT_TRUE(r);
  EXPECT_EQ(UserInfor::Coin(), 135);
  ASSERT_TRUE(Tap(r->NextBtn.Get()));
  EXPECT_EQ(UserInfor::Coin(), 135);  // taken off and paid again in one call
  EXPECT_FALSE(Shown(r->CoinGroup));
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() == GameState::Home; }, 400));
  Frames(5);
  EXPECT_FALSE(Live());
  EXPECT_EQ(UserInfor::Coin(), 135);
}

TEST_F(ResultTest, TheButtonsLeadOnAsTheModeAndTheRewardSay) {
  // Find at the player's level: next level, after the reward.
  UserInfor::SetLevel(3);
  SetMap(3, {});
  Won(GameType::Find, 3);
  UIResult* r = Open();
  ASSERT_TRUE(r);
  r->ClickSystemBackBtn();  // the reward still waits: the back key does nothing
  Frames(2);
  EXPECT_TRUE(Live());
  Seconds(2.3f);
  ASSERT_TRUE(ui.TapObject(r->ContinueTextBtnGroup->gameObject()));
  ToNextStep(r);
  ASSERT_TRUE(Tap(r->NextBtn.Get()));
  Frames(2);
  EXPECT_FALSE(Live());
  EXPECT_EQ(director->curLevelData->ID, director->GetLevelID(4));
  ASSERT_TRUE(Pump([&] { return Playing(); }));

  // The back key after the reward: home when the home button is offered.
  Won(GameType::Find, 4);
  r = Open();
  ASSERT_TRUE(r);
  r->OnClickContinueTextBtn();
  ToNextStep(r);
  ASSERT_TRUE(Shown(r->CloseGroup));
  r->ClickSystemBackBtn();
  ASSERT_TRUE(Pump([&] { return director->CurrentGameState() == GameState::Home; }, 300));
  EXPECT_FALSE(Live());

  // A map whose Coin mode is still closed: the coin button explains and the window stays;
  // the Match button replays the map in Match.
  SetMap(2, {});  // its first Find completion
  UserInfor::SetLevel(5);
  Won(GameType::Find, 2);
  r = Open();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->NoCoinPlay);
  EXPECT_EQ(State(r->MatchAnima), "NoCoin");
  r->OnClickContinueTextBtn();
  ToNextStep(r);
  Seconds(0.9f);  // the unlock look 0.8 s after the reward
  EXPECT_EQ(State(r->MatchAnima), "PlayToCoin");
  EXPECT_EQ(State(r->CoinAnima), "NoCoin");
  Shot("result_match_unlocked");
  ASSERT_TRUE(Tap(r->CoinBtn.Get()));
  auto* info = manager->CachedPanel<game::UIBase>("CoinInfoPanel");
  EXPECT_TRUE(info && info->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Live());
  EXPECT_TRUE(r->CanClick);
  info->DirCloseUI();
  Frames(2);
  ASSERT_TRUE(Tap(r->MatchBtn.Get()));
  Frames(2);
  EXPECT_FALSE(Live());
  EXPECT_EQ(director->curGameType, GameType::Match);
  ASSERT_TRUE(Pump([&] { return Playing(); }));

  // A challenge with levels left: Continue plays the next challenge level (behind an
  // interstitial when no video was watched; none is ready here, so at once).
  prefs().SetValueInt("Challange_1", 0, false);
  WonChallenge(1, 0);
  r = Open();
  ASSERT_TRUE(r);
  Seconds(2.7f);
  ASSERT_TRUE(Tap(r->NothsBtn.Get()));
  Seconds(0.5f);
  ASSERT_TRUE(Tap(r->NextBtn.Get()));
  Frames(2);
  EXPECT_FALSE(Live());
  // Behind the cloud, the series' second level.
  ASSERT_TRUE(Pump([&] { return director->curChallengeLevel == 1; }));
}

TEST_F(ResultTest, NothingWorksBeforeTheShowUpHasEnded) {
  Won(GameType::Match, 2);
  director->GameFinished(0);
  UIResult* r = Live();
  ASSERT_TRUE(r);
  r->onClickNextBtn();
  r->onClickFindBtn();
  r->OnClickSliderVideoBtn();
  r->ClickSystemBackBtn();
  Frames(1);
  EXPECT_TRUE(Live());
  EXPECT_EQ(UserInfor::Coin(), 100);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
}

TEST_F(ResultTest, AKilledProcessKeepsTheOpeningsRecordsAndNeverPaysTwice) {
  // What the disk holds, as the next launch would read it.
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return std::tuple{store.GetInt("Coin", -1), store.GetInt("Level", -1),
                      store.GetString("Map_Map03", "")};
  };
  UserInfor::SetLevel(3);
  Frames(2);
  auto open = [&] {
    Won(GameType::Find, 3);
    director->GameFinished(0);
  };
  // Killed in the opening's frame: neither the level nor the map record, nothing paid.
  InKilledChild([&] { open(); });
  EXPECT_EQ(stored(), std::tuple(100, 3, std::string()));
  // Killed a frame later: the level and the map record together, nothing paid yet.
  InKilledChild([&] {
    open();
    Frames(1);
  });
  auto [coin, level, record] = stored();
  EXPECT_EQ(coin, 100);
  EXPECT_EQ(level, 4);
  EXPECT_NE(record.find("\"FindLevel\":1"), std::string::npos) << record;
  // Killed in the claim's frame, before its commit: the coins are not paid.
  InKilledChild([&] {
    open();
    ASSERT_TRUE(Pump([&] { return Live() && Live()->CanClick; }, 120));
    Live()->OnClickContinueTextBtn();
  });
  EXPECT_EQ(std::get<0>(stored()), 100);
  // Killed a frame after: paid once.
  InKilledChild([&] {
    open();
    ASSERT_TRUE(Pump([&] { return Live() && Live()->CanClick; }, 120));
    Live()->OnClickContinueTextBtn();
    Frames(1);
  });
  EXPECT_EQ(std::get<0>(stored()), 120);

  // Coin mode: the collected coins are credited with the opening, and the claim moves them
  // in one frame, so no kill can double or drop them.
  UserInfor::SetCoin(100);
  Frames(2);
  auto openCoin = [&] {
    SetMap(1, {.FindLevel = 2, .MatchLevel = 2, .CoinLevel = 1});
    Won(GameType::Coin, 1);
    map->AllCoinFindCount = 35;
    director->GameFinished(0);
    Frames(1);
  };
  InKilledChild([&] { openCoin(); });
  EXPECT_EQ(std::get<0>(stored()), 135);
  InKilledChild([&] {
    openCoin();
    ASSERT_TRUE(Pump([&] { return Live() && Live()->CanClick; }, 120));
    Live()->onClickNextBtn();
    Frames(1);
  });
  EXPECT_EQ(std::get<0>(stored()), 135);
}

}  // namespace
}  // namespace testing_support
