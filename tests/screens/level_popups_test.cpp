// The level's popups on the game scene's own templates, over a level screen, with a scripted
// phone: the tool purchase at exactly 150 coins and one short, the time-out's two ways out,
// the out-of-lives and coin-bag offers with every kind of video answer (finished, skipped,
// late, twice), and the match invitation.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "screens/level_panels.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_time_out.h"
#include "tests/support/game_scene_boot.h"
#include "tests/support/host_events.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::ToolType;
using game::UserInfor;

// Drives the popups from outside: Tap presses a button through the UI, Answer plays the phone's
// reply to a video request, and Sent searches the analytics the host received. The results are
// read from the saved user values, the level screen and the panel cache. Most tests start with
// OpenLevel, because the popups pause and resume the level screen beneath them.
class LevelPopupsTest : public WithStore<UiTest> {
 protected:
  // The host gets its answers before it is installed and before the scene boots, so whatever asks
  // early already finds them. Videos are ready and interstitials are not, so an interstitial can
  // only appear in a test that switches it on.
  void SetUp() override {
    WithStore::SetUp();
    UserInfor::SetLevel(2);
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("internalIsVideoAdsReady", 1);
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
    engine::Host::Install(host);
    manager = BootGameScene();
    ASSERT_NE(manager, nullptr);
    director = game::GameManager::Instance();
    map = game::MapController::Instance();
    ASSERT_TRUE(director && map);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }

  // A level of this mode on screen and playing, with items left to find.
  game::UIGamePlay* OpenLevel(GameType mode, int32_t limit = 60) {
    // The limit is written to the map before StartLimitTime, which begins the countdown from it: a
    // limit of 2 runs out after two seconds of play. StartPlay comes last, and Playing is expected
    // to hold once this returns.
    director->curGameType = mode;
    director->SetCurrentGameState(GameState::InGame);
    director->curLevelData = game::DataManager::GetLevelDataByID(1);
    map->AllCount = map->AllCoinCount = 10;
    map->limitTime = limit;
    screen = manager->GetPanel<game::UIGamePlay>("GamePlayPanel");
    EXPECT_NE(screen, nullptr);
    screen->ShowUI();
    screen->StartLimitTime();
    screen->StartPlay();
    Frames(1);
    return screen;
  }
  // IsCalUsedTime stands for a running level: the popups turn it off while they are open. Without
  // an opened level this is false.
  bool Playing() const { return screen && screen->IsCalUsedTime; }
  // A null component counts as a missed tap. One frame runs in either case, so the click's effects
  // are in place when the caller checks them.
  bool Tap(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(1);
    return tapped;
  }
  void Answer(bool finished) {
    AnswerVideo(*host, finished, [this](int n) { Frames(n); });
  }
  // Matches any part of any event sent since the test began, not just the latest one. A check
  // therefore needs text that no earlier step could have sent, such as the full name, parameter
  // and value joined by bars.
  bool Sent(const std::string& text) const {
    auto events = AnalyticsEvents(*host);
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  // Groups are hidden by their alpha, not by deactivating them, so half opacity is the dividing
  // line. An unset group counts as hidden.
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }

  std::shared_ptr<engine::ScriptedHost> host;
  game::UIManager* manager = nullptr;
  game::GameManager* director = nullptr;
  game::MapController* map = nullptr;
  game::UIGamePlay* screen = nullptr;
};

// ---- tool purchase ----

TEST_F(LevelPopupsTest, ExactlyOneHundredFiftyCoinsBuyTheToolAndLeaveNone) {
  OpenLevel(GameType::Find);
  // The boundary case: the balance equals the price, so the purchase must go through and leave 150
  // - 150 = 0.
  UserInfor::SetCoin(150);
  UserInfor::SetMagnifier(0);
  std::vector<bool> answers;
  game::UIBuyTool* buy = game::ui_buytool();
  ASSERT_NE(buy, nullptr);
  buy->ShowUI(ToolType::Magnifier, [&](bool got) { answers.push_back(got); });
  Frames(20);
  EXPECT_TRUE(Shown(buy->CoinGroup));
  EXPECT_FALSE(Shown(buy->noCoinGroup));
  for (auto& price : buy->CoinText) EXPECT_EQ(price->text(), "150");
  ASSERT_TRUE(Tap(buy->CoinBtn.Get()));
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_EQ(UserInfor::Magnifier(), 1);
  EXPECT_TRUE(Sent("boost_hints_get|boost_hints_get_param|coin"));
  Frames(30);
  // Comparing the whole list checks two things at once: the callback reported a purchase, and it
  // ran exactly once.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(manager->CachedPanel<game::UIBuyTool>("BuyToolPanel"), nullptr);  // destroyed
  EXPECT_EQ(screen->CoinText ? screen->CoinText->text() : "0", "0");
}

// With 149 coins the coin group gives way to the video-only group. A skipped video must leave the
// popup open and the callback uncalled, so the same button can be tapped again. The finished video
// then adds one compass, takes no coins and reports true.
TEST_F(LevelPopupsTest, OneCoinShortOnlyTheVideoBuysAndASkipChangesNothing) {
  OpenLevel(GameType::Find);
  UserInfor::SetCoin(149);
  UserInfor::SetCompass(0);
  std::vector<bool> answers;
  game::UIBuyTool* buy = game::ui_buytool();
  buy->ShowUI(ToolType::Compass, [&](bool got) { answers.push_back(got); });
  Frames(20);
  EXPECT_FALSE(Shown(buy->CoinGroup));
  EXPECT_TRUE(Shown(buy->noCoinGroup));
  buy->OnClickCoin();  // hidden, and it would do nothing anyway
  EXPECT_EQ(UserInfor::Coin(), 149);
  EXPECT_EQ(UserInfor::Compass(), 0);

  ASSERT_TRUE(Tap(buy->AdBtn.Get()));
  Answer(false);
  EXPECT_EQ(host->CallCount("internalShowVideoAds"), 1u);
  EXPECT_TRUE(Sent("Boosts_AD_show"));
  EXPECT_TRUE(Sent("Boosts_AD_skip"));
  EXPECT_EQ(UserInfor::Compass(), 0);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(buy->gameObject()->activeSelf());

  ASSERT_TRUE(Tap(buy->AdBtn.Get()));
  Answer(true);
  EXPECT_EQ(UserInfor::Compass(), 1);
  EXPECT_EQ(UserInfor::Coin(), 149);
  EXPECT_TRUE(Sent("Boosts_AD_finish"));
  EXPECT_TRUE(Sent("boost_compass_get|boost_compass_get_param|ad"));
  // A repeated answer pays nothing more.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(30);
  EXPECT_EQ(UserInfor::Compass(), 1);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LevelPopupsTest, EachToolHasItsTitleTextAndPicture) {
  struct Case {
    ToolType tool;
    const char* title;
    const char* info;
  } cases[] = {
      {ToolType::Magnifier, "Magnifier", "Use the Magnifier to find hidden items on the map"},
      {ToolType::Compass, "Compass", "Use the Compass to find hidden items on the map"},
      {ToolType::AddTime, "AddTime", "Use the tool to add Time"},
  };
  for (const Case& c : cases) {
    game::UIBuyTool* buy = game::ui_buytool();
    buy->ShowUI(c.tool, nullptr);
    EXPECT_EQ(buy->TitleText->text(), c.title);
    EXPECT_EQ(buy->InfoText->text(), c.info);
    for (size_t i = 0; i < 3; ++i) {
      // Tool values start at 1 and the picture lists at 0, so the tool with value 2 lights index 1
      // and no other.
      const bool mine = static_cast<int>(i) + 1 == static_cast<int>(c.tool);
      EXPECT_EQ(Shown(buy->ToolsGroup[i]), mine) << c.title << i;
      EXPECT_EQ(Shown(buy->AdToolsGroup[i]), mine) << c.title << i;
    }
    buy->OnClickClose();
    // Gives the closing popup time to go, so the next case does not meet it halfway through its
    // exit.
    Frames(30);
  }
}

TEST_F(LevelPopupsTest, AVideoAnsweredAfterThePurchaseClosedPaysNothing) {
  OpenLevel(GameType::Find);
  UserInfor::SetMagnifier(0);
  int closes = 0;
  game::UIBuyTool* buy = game::ui_buytool();
  // The sum tells the outcomes apart: a close without a purchase adds 1 and a purchase adds 100.
  // The expected total of 1 means one plain close, while 101 would mean the late video had also
  // reported a purchase.
  buy->ShowUI(ToolType::Magnifier, [&](bool got) { closes += got ? 100 : 1; });
  Frames(20);
  buy->OnClickAd();
  buy->OnClickClose();  // the player leaves before the video's answer
  Frames(30);
  Answer(true);
  EXPECT_EQ(UserInfor::Magnifier(), 0);
  EXPECT_EQ(closes, 1);
}

// ---- time-out ----

TEST_F(LevelPopupsTest, TheCountdownOpensTheTimeOutAndATimeToolGivesThirtySeconds) {
  // The limit of 2 s runs out within the 150 frames, about 2.5 s, so the level itself opens the
  // time-out. The test fetches it with m_timeout, which returns null when none is there, as the
  // last line shows.
  OpenLevel(GameType::Challenge, 2);
  UserInfor::SetTimeTool(1);
  Frames(150);
  game::UITimeOut* timeout = game::m_timeout();
  ASSERT_NE(timeout, nullptr);
  EXPECT_TRUE(timeout->isShow);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(timeout->TimeAddText->text(), "+30 S");
  EXPECT_TRUE(Shown(timeout->timeToolcountGroup));
  EXPECT_FALSE(Shown(timeout->timeAddFlag));
  EXPECT_EQ(timeout->TimeToolCountText->text(), "1");
  EXPECT_TRUE(Shown(timeout->OtherGroup));
  EXPECT_FALSE(Shown(timeout->CoinGroup));
  Frames(20);
  ASSERT_TRUE(Tap(timeout->addTimeBtn.Get()));
  // The tool is spent on the tap, while the seconds wait for the flight. Between the two the
  // player has neither, which the next check on TotalLimitTime confirms.
  EXPECT_EQ(UserInfor::TimeTool(), 0);
  // The tool flies to the countdown first; its seconds come when it lands.
  EXPECT_EQ(screen->TotalLimitTime, 0);
  Frames(80);
  // Capped at the level's full limit of 2 s.
  EXPECT_EQ(screen->TotalLimitTime, 2);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(game::m_timeout(), nullptr);
}

TEST_F(LevelPopupsTest, WithoutATimeToolThePurchaseOpensAndThePlayerPressesAgain) {
  OpenLevel(GameType::Daily, 60);
  UserInfor::SetTimeTool(0);
  UserInfor::SetCoin(200);
  // The time-out is opened by hand here, with no countdown running out, so the level has to be
  // paused by hand as well. It must still be paused at the end, because buying a tool does not use
  // it.
  screen->SetPauseState(true);
  game::UITimeOut* timeout = game::ui_timeout();
  timeout->ShowUI();
  Frames(20);
  EXPECT_TRUE(Shown(timeout->timeAddFlag));
  EXPECT_EQ(timeout->TimeToolCountText->text(), "0");
  ASSERT_TRUE(Tap(timeout->addTimeBtn.Get()));
  game::UIBuyTool* buy = manager->CachedPanel<game::UIBuyTool>("BuyToolPanel");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->TitleText->text(), "AddTime");
  Frames(20);
  ASSERT_TRUE(Tap(buy->CoinBtn.Get()));
  Frames(30);
  EXPECT_EQ(UserInfor::TimeTool(), 1);
  // 200 coins less the price of 150. The same time-out must still be open beneath the purchase,
  // with its count refreshed from 0 to 1.
  EXPECT_EQ(UserInfor::Coin(), 50);
  ASSERT_EQ(game::m_timeout(), timeout);
  EXPECT_TRUE(timeout->isShow);
  EXPECT_EQ(timeout->TimeToolCountText->text(), "1");
  EXPECT_FALSE(Playing());
}

TEST_F(LevelPopupsTest, GivingUpEndsACoinLevelAndSendsOtherModesHome) {
  std::vector<GameType> results;
  // The hook records the mode of each result asked for. The final size of 1 then shows that giving
  // up the Daily level asked for none.
  game::DirectorHooks::ShowResult = [&](const game::LevelData*, GameType t) {
    results.push_back(t);
  };
  // An interstitial is ready throughout: a Coin level ends with its result and asks for none.
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  OpenLevel(GameType::Coin, 30);
  game::ui_timeout()->ShowUI();
  Frames(20);
  ASSERT_TRUE(Tap(game::m_timeout()->NoBtn.Get()));
  EXPECT_EQ(results, std::vector<GameType>{GameType::Coin});
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
  Frames(90);
  EXPECT_EQ(game::m_timeout(), nullptr);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 0u);

  // Other modes: through the overlay, never the in-level notice (which would leave the
  // player on a paused level), and home when the ad ends.
  OpenLevel(GameType::Daily, 30);
  game::ui_timeout()->ShowUI();
  Frames(20);
  ASSERT_TRUE(Tap(game::m_timeout()->NoBtn.Get()));
  // Leaving waits for the interstitial: right after the tap the level is still the current state,
  // and Home is reached only during the frames that follow.
  EXPECT_EQ(director->CurrentGameState(), GameState::InGame);
  Frames(90);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 1u);
  EXPECT_EQ(manager->CachedPanel<game::UIBase>("GameAdsPanel"), nullptr);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_EQ(results.size(), 1u);
}

// ---- out of lives ----

class LifeOutTest : public LevelPopupsTest {
 protected:
  // Every test starts with the offer already open. The cat record is created by InitLevelInfo
  // before the popup shows, because ShowUI takes it out of the saved levels and holds it in
  // curSaveData until the player decides.
  void SetUp() override {
    LevelPopupsTest::SetUp();
    director->curCatLevelData = game::DataManager::GetCatLevelDataByID(1);
    OpenLevel(GameType::FindCat);
    levels = game::LevelController::Instance();
    levels->InitLevelInfo(nullptr, GameType::FindCat, true);
    screen->curLife = 0;
    popup = game::ui_lifeout();
    ASSERT_NE(popup, nullptr);
    popup->ShowUI([this] { ++completions; });
  }
  // False while the offer is open. It turns true again when a finished video puts the record back,
  // or when a restart makes a new one.
  bool RecordHeld() const { return levels->SaveLevelDic.contains(levels->CatLevelName); }

  game::LevelController* levels = nullptr;
  game::UILifeOut* popup = nullptr;
  int completions = 0;
};

// Follows the record and the lives together: a skipped video changes neither, and a finished one
// returns the record with 5 lives and sets the screen to 5. Play, map movement and the completion
// callback come back only as the popup closes. The 70 frames are about 1.17 s, just short of the
// 1.2 s delay, and four more pass it.
TEST_F(LifeOutTest, AWatchedVideoRevivesWithExactlyFiveLives) {
  EXPECT_EQ(popup->RewardText->text(), "x5");
  EXPECT_EQ(popup->InfoText->text(), "Watch a video to get 5 lives");
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(game::CameraController::Instance()->IsMapCanChange);
  EXPECT_FALSE(RecordHeld());
  EXPECT_TRUE(Sent("Cat_over"));
  EXPECT_TRUE(Sent("LifeOut_AD_uishow"));
  // The way out comes 1.2 s after the offer.
  Frames(70);
  EXPECT_FALSE(Shown(popup->GiveUpGroup));
  Frames(4);
  EXPECT_TRUE(Shown(popup->GiveUpGroup));

  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(false);
  EXPECT_TRUE(Sent("LifeOut_AD_skip"));
  EXPECT_TRUE(popup->isShow);
  EXPECT_FALSE(RecordHeld());
  EXPECT_EQ(screen->curLife, 0);

  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(true);
  EXPECT_TRUE(RecordHeld());
  EXPECT_EQ(levels->SaveLevelDic.at(levels->CatLevelName)->life, 5);
  EXPECT_EQ(screen->curLife, 5);
  EXPECT_TRUE(Sent("Cat_revive"));
  EXPECT_TRUE(Sent("LifeOut_AD_finish"));
  Frames(30);
  EXPECT_FALSE(popup->isShow);
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(game::CameraController::Instance()->IsMapCanChange);
  EXPECT_EQ(completions, 1);
  // Twice: the second answer finds no handler.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(screen->curLife, 5);
}

TEST_F(LifeOutTest, GivingUpDeletesTheSaveAndRestartsTheCatLevel) {
  // Keeps the record the popup took out, so the one found after the restart can be shown to be a
  // different one.
  auto held = popup->curSaveData;
  ASSERT_TRUE(held);
  Frames(80);
  ASSERT_TRUE(Shown(popup->GiveUpGroup));
  ASSERT_TRUE(Tap(popup->GiveUpBtn.Get()));
  Frames(30);
  EXPECT_FALSE(popup->isShow);
  // The callback runs on giving up as well as on reviving, so it says only that the popup is done,
  // not how it ended. No lives are paid here.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(screen->curLife, 0);
  // The restart behind the cloud begins the cat level with a fresh record.
  ASSERT_TRUE(RecordHeld());
  auto fresh = levels->SaveLevelDic.at(levels->CatLevelName);
  EXPECT_NE(fresh, held);
  // A video answered after giving up pays nothing.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(2);
  EXPECT_EQ(levels->SaveLevelDic.at(levels->CatLevelName), fresh);
}

// ---- coin bag ----

TEST_F(LevelPopupsTest, ACoinBagVideoPaysItsCoinsOnceAndClosesWhenTheyLand) {
  // The reward is 50, so 10 coins become 60 as soon as the video finishes, and the repeated answer
  // must leave it there. FindCoinTimes counts finished videos only and stays 0 after the skip.
  // Closing, resuming and the callback wait for the flying coins.
  OpenLevel(GameType::Find);
  UserInfor::SetCoin(10);
  int completions = 0;
  game::UIFindCoin* bag = game::ui_findcoin();
  ASSERT_NE(bag, nullptr);
  bag->ShowUI([&] { ++completions; });
  EXPECT_EQ(bag->RewardText->text(), "x50");
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(Shown(bag->GiveUpGroup));
  Frames(75);
  EXPECT_TRUE(Shown(bag->GiveUpGroup));

  ASSERT_TRUE(Tap(bag->VideoBtn.Get()));
  Answer(false);
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_EQ(
      game::PlayerprefsManager::Instance()->GetValueInt(game::PrefsConstantVar::FindCoinTimes, 0),
      0);
  EXPECT_TRUE(bag->isShow);

  ASSERT_TRUE(Tap(bag->VideoBtn.Get()));
  Answer(true);
  EXPECT_EQ(UserInfor::Coin(), 60);
  EXPECT_EQ(
      game::PlayerprefsManager::Instance()->GetValueInt(game::PrefsConstantVar::FindCoinTimes, 0),
      1);
  EXPECT_TRUE(Sent("FindCoin_AD_finish"));
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(2);
  EXPECT_EQ(UserInfor::Coin(), 60);
  EXPECT_EQ(completions, 0);  // the coins are still flying
  Frames(240);
  EXPECT_FALSE(bag->isShow);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Playing());
  // Kept for the next bag, which starts from its defaults.
  ASSERT_EQ(manager->CachedPanel<game::UIFindCoin>("FindCoinPanel"), bag);
  // The callback may be empty: giving up still closes the bag and resumes the level.
  bag->ShowUI(nullptr);
  EXPECT_FALSE(Shown(bag->GiveUpGroup));
  Frames(75);
  ASSERT_TRUE(Tap(bag->GiveUpBtn.Get()));
  Frames(30);
  EXPECT_FALSE(bag->isShow);
  EXPECT_EQ(UserInfor::Coin(), 60);
  EXPECT_TRUE(Playing());
}

// ---- match invitation ----

TEST_F(LevelPopupsTest, TheMatchInvitationPausesAndNotNowResumes) {
  OpenLevel(GameType::Find);
  game::UIMatchPop* pop = game::ui_matchpop();
  ASSERT_NE(pop, nullptr);
  pop->ShowUI();
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(Sent("Match_Pop|Match_Pop_param|Show"));
  Frames(20);
  // The Escape key must take the same path as the Not now button, so it sends that button's event,
  // resumes the level and removes the panel from the cache.
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(30);
  EXPECT_TRUE(Sent("Match_Pop|Match_Pop_param|ClickNotNow"));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(manager->CachedPanel<game::UIMatchPop>("MatchPopPanel"), nullptr);
}

}  // namespace
}  // namespace testing_support
