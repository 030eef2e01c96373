// The level screen's clocks and counters, stepped frame by frame without its template's art:
// the countdown's texts and sounds, the counters per mode, and the interstitial timeline.

#include "screens/ui_game_play.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/ui/text.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "tests/support/store_fixture.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UIGamePlay;

class LevelScreenTest : public DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    // A phone with no interstitial ready unless a test says otherwise.
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
    engine::Host::Install(host);
    director = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    map = engine::GameObject::Create("MapController")->AddComponent<game::MapController>();
    auto* root = engine::GameObject::Create("GamePlayPanel");
    screen = root->AddComponent<UIGamePlay>();
    screen->TimeText = engine::GameObject::Create("TimeText")->AddComponent<engine::Text>();
    screen->CountLabel = engine::GameObject::Create("CountLabel")->AddComponent<engine::Text>();
    Frames(1);
  }
  void Open(GameType mode, int32_t all, int32_t limit = 0) {
    director->curGameType = mode;
    map->AllCount = map->AllCoinCount = all;
    map->limitTime = limit;
    screen->ShowUI();
  }
  std::shared_ptr<engine::ScriptedHost> host = std::make_shared<engine::ScriptedHost>();
  game::GameManager* director = nullptr;
  game::MapController* map = nullptr;
  UIGamePlay* screen = nullptr;
};

TEST_F(LevelScreenTest, CountdownTurnsRedBelowTenAndTakesOneSecondAFrame) {
  Open(GameType::Challenge, 10, 12);
  EXPECT_EQ(screen->TimeText->text(), "00:12");
  screen->StartLimitTime();
  screen->StartPlay();
  for (int i = 0; i < 10; ++i) screen->Tick(0.1f);
  EXPECT_EQ(screen->TotalLimitTime, 11);
  EXPECT_EQ(screen->TimeText->text(), "<color=#474a4f>00:11</color>");
  for (int i = 0; i < 20; ++i) screen->Tick(0.1f);
  EXPECT_EQ(screen->TimeText->text(), "<color=#ff0000>00:09</color>");
  EXPECT_TRUE(screen->IsTimeShake);
  // One long frame takes only one second; the rest comes in the next frames.
  screen->Tick(2.5f);
  EXPECT_EQ(screen->TotalLimitTime, 8);
  screen->Tick(0.0f);
  EXPECT_EQ(screen->TotalLimitTime, 7);
}

TEST_F(LevelScreenTest, TimeToolIsCappedAtTheFullLimit) {
  Open(GameType::Challenge, 10, 60);
  screen->TotalLimitTime = 45;
  screen->AddTime(30);
  EXPECT_EQ(screen->TotalLimitTime, 60);
  screen->TotalLimitTime = 0;
  screen->AddTime(30);
  EXPECT_EQ(screen->TotalLimitTime, 30);
}

TEST_F(LevelScreenTest, CountersPerMode) {
  struct Case {
    GameType mode;
    int32_t found, all;
    const char* text;
  } cases[] = {
      {GameType::Match, 6, 20, "<color=#5c9fd7>3</color>/10"},
      {GameType::Coin, 15, 40, "<color=#5fc86a>15</color>/40"},
      {GameType::Event, 2, 9, "<color=#9562e4>2</color>/9"},
      {GameType::Daily, 1, 9, "<color=#6868B5>1</color>/9"},
      {GameType::Challenge, 0, 0, "<color=#6868B5>0</color>/0"},
  };
  for (const Case& c : cases) {
    map->AllFindCount = map->AllCoinFindCount = c.found;
    Open(c.mode, c.all, 60);
    EXPECT_EQ(screen->CountLabel->text(), c.text) << static_cast<int>(c.mode);
  }
}

TEST_F(LevelScreenTest, PausedTimeIsNotCountedAndResumeAfterTheEndKeepsClocksStopped) {
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->Tick(1.0f);
  screen->SetPauseState(true);
  screen->Tick(5.0f);
  screen->SetPauseState(false);
  screen->Tick(1.0f);
  EXPECT_FLOAT_EQ(screen->TotalUsedTime(), 2.0f);
  map->AllFindCount = 5;
  screen->SetPauseState(true);
  screen->SetPauseState(false);
  EXPECT_FALSE(screen->IsCalUsedTime);
}

TEST_F(LevelScreenTest, InterstitialClockRetriesWhenNoAdIsReadyAndFindsArmTheBuffer) {
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->OnStripEntered();
  for (int i = 0; i < 1800; ++i) screen->Tick(0.1f);
  // No ad is ready: the rule steps back one second and tries again.
  EXPECT_NEAR(screen->AdTime, 179.0f, 0.2f);
  EXPECT_EQ(screen->GetAdInfo().rfind("AdTime:", 0), 0u);
  screen->AdTime = 100;
  screen->CheckUpdateAdInfo(1, false);
  EXPECT_TRUE(screen->AdDelayShow);
  EXPECT_FLOAT_EQ(screen->AdBufferTime, 0.6f);
  for (int i = 0; i < 7; ++i) screen->Tick(0.1f);
  EXPECT_FALSE(screen->AdDelayShow);  // tried and dropped until the next find
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 0u);
}

TEST_F(LevelScreenTest, AReadyInterstitialIsShownAtTheLongestGapAndTheClockRestarts) {
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->OnStripEntered();
  for (int i = 0; i < 1800 && screen->AdTime >= 0; ++i) screen->Tick(0.1f);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 1u);
  EXPECT_NEAR(screen->AdTime, -1.2f, 0.01f);
  EXPECT_NEAR(screen->LastAdTime, 180.0f, 0.2f);
}

TEST_F(LevelScreenTest, CoinCountUpOverNoTimeWritesTheTargetAtOnce) {
  Open(GameType::Find, 5);
  screen->CoinText = engine::GameObject::Create("CoinText")->AddComponent<engine::Text>();
  screen->UpdateCoinWithTime(10, 60, -0.3f, 1.5f);
  EXPECT_EQ(screen->CoinText->text(), "60");
  screen->UpdateCoinWithTime(0, 100, 1.0f, 0);
  screen->Tick(0.5f);
  EXPECT_EQ(screen->CoinText->text(), "50");
  screen->Tick(0.6f);
  EXPECT_EQ(screen->CoinText->text(), "100");
}

}  // namespace
}  // namespace testing_support
