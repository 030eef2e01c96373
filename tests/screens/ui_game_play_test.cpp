// The level screen's clocks and counters, stepped frame by frame without its template's art:
// the countdown's texts and sounds, the counters per mode, and the interstitial timeline.

#include "screens/ui_game_play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_save_records.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "tests/support/store_fixture.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UIGamePlay;

// Drives one UIGamePlay screen on bare objects, so a check reads fields and texts straight after a
// call instead of waiting for real play. Open writes the mode and totals into the director and the
// map, then ShowUI builds the screen from them; StartPlay, StartLimitTime and OnStripEntered set
// it live afterwards. From there time moves in two ways: Tick passes seconds straight to the
// screen's clocks, while Frames runs engine frames for movement and fades. The scripted host
// answers whether an advert is ready and counts the requests to show one.
class LevelScreenTest : public DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    // A phone with no interstitial ready unless a test says otherwise.
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
    // Installed before the components exist, so the screen's questions reach this host from its
    // first frame. The fixture keeps the same shared object, so a test can still change an answer
    // later.
    engine::Host::Install(host);
    director = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    map = engine::GameObject::Create("MapController")->AddComponent<game::MapController>();
    auto* root = engine::GameObject::Create("GamePlayPanel");
    screen = root->AddComponent<UIGamePlay>();
    screen->TimeText = engine::GameObject::Create("TimeText")->AddComponent<engine::Text>();
    screen->CountLabel = engine::GameObject::Create("CountLabel")->AddComponent<engine::Text>();
    screen->TimeTra = engine::GameObject::Create("TimeTra")->transform();
    screen->TimeTra->SetLocalPosition({5, 7, 0});  // its rest, recorded when the screen starts
    // This frame lets the screen start. A position given to TimeTra after it would not be the rest
    // that the countdown returns to.
    Frames(1);
  }
  // SetUp wires just the two texts and TimeTra. A test that checks another part must make it and
  // assign it before the call whose effect it reads.
  template <class T>
  static T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }
  // The totals must be in place before ShowUI, which writes the counter and the countdown from
  // them. The found counts are left as they are, so a test that needs them sets them first. It may
  // be called again on the same screen, as the table tests do.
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
  // ShowUI writes the time without a colour tag; the tag appears once the running countdown
  // rewrites the text.
  EXPECT_EQ(screen->TimeText->text(), "00:12");
  screen->StartLimitTime();
  screen->StartPlay();
  // Ten steps of 0.1 s make one whole second, so 12 becomes 11.
  for (int i = 0; i < 10; ++i) screen->Tick(0.1f);
  EXPECT_EQ(screen->TotalLimitTime, 11);
  EXPECT_EQ(screen->TimeText->text(), "<color=#474a4f>00:11</color>");
  // Two more seconds take 11 to 9, which is under ten: the text turns red and the shake begins.
  for (int i = 0; i < 20; ++i) screen->Tick(0.1f);
  EXPECT_EQ(screen->TimeText->text(), "<color=#ff0000>00:09</color>");
  EXPECT_TRUE(screen->IsTimeShake);
  Frames(3);  // the shake moves the countdown
  EXPECT_NE(screen->TimeTra->localPosition(), (engine::Vec3{5, 7, 0}));
  // One long frame takes only one second; the rest comes in the next frames.
  screen->Tick(2.5f);
  // 9 becomes 8 although 2.5 s passed; about 1.5 s is carried over.
  EXPECT_EQ(screen->TotalLimitTime, 8);
  // A tick of no length still takes one second from what was carried over, so 8 becomes 7.
  screen->Tick(0.0f);
  EXPECT_EQ(screen->TotalLimitTime, 7);
  // Time added back above 10 s: the shake stops and the countdown is back at its rest.
  screen->AddTime(5);
  EXPECT_FALSE(screen->IsTimeShake);
  EXPECT_EQ(screen->TimeTra->localPosition(), (engine::Vec3{5, 7, 0}));
  EXPECT_EQ(screen->TimeText->text(), "<color=#474a4f>00:12</color>");
}

// 45 + 30 would be 75 and is cut to the limit of 60, while 0 + 30 stays under it and gives 30. A
// countdown that already stands at zero can therefore be refilled.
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
  // Match counts pairs, so both numbers are halved: 6 of 20 items read 3/10. The other modes show
  // the raw counts, and a level with a total of zero reads 0/0.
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
    // Set before Open, which writes the label. Both counts get the value, so a row works whichever
    // of them its mode reads.
    map->AllFindCount = map->AllCoinFindCount = c.found;
    Open(c.mode, c.all, 60);
    EXPECT_EQ(screen->CountLabel->text(), c.text) << static_cast<int>(c.mode);
  }
}

// One second before the pause and one after it give 2; the 5 s ticked while paused are dropped.
TEST_F(LevelScreenTest, PausedTimeIsNotCountedAndResumeAfterTheEndKeepsClocksStopped) {
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->Tick(1.0f);
  screen->SetPauseState(true);
  screen->Tick(5.0f);
  screen->SetPauseState(false);
  screen->Tick(1.0f);
  EXPECT_FLOAT_EQ(screen->TotalUsedTime(), 2.0f);
  // All 5 items are now found, so the level is over and the resume below must not restart the used
  // time.
  map->AllFindCount = 5;
  screen->SetPauseState(true);
  screen->SetPauseState(false);
  EXPECT_FALSE(screen->IsCalUsedTime);
}

TEST_F(LevelScreenTest, InterstitialClockRetriesWhenNoAdIsReadyAndFindsArmTheBuffer) {
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->OnStripEntered();
  // 1800 steps of 0.1 s reach the 180 s gap. The tolerance below covers the rounding error of that
  // many float additions.
  for (int i = 0; i < 1800; ++i) screen->Tick(0.1f);
  // No ad is ready: the rule steps back one second and tries again.
  EXPECT_NEAR(screen->AdTime, 179.0f, 0.2f);
  // A search that may start only at position 0 is a prefix test.
  EXPECT_EQ(screen->GetAdInfo().rfind("AdTime:", 0), 0u);
  // Far below 180 s, so the longest gap cannot fire and what follows comes from the find alone.
  screen->AdTime = 100;
  screen->CheckUpdateAdInfo(1, false);
  EXPECT_TRUE(screen->AdDelayShow);
  EXPECT_FLOAT_EQ(screen->AdBufferTime, 0.6f);
  // 0.7 s in all, one step past the 0.6 s buffer, so rounding cannot leave it unfinished.
  for (int i = 0; i < 7; ++i) screen->Tick(0.1f);
  EXPECT_FALSE(screen->AdDelayShow);  // tried and dropped until the next find
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 0u);
}

TEST_F(LevelScreenTest, AReadyInterstitialIsShownAtTheLongestGapAndTheClockRestarts) {
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  Open(GameType::Find, 5);
  screen->StartPlay();
  screen->OnStripEntered();
  // A shown advert sets the clock below zero, which ends the loop at that tick, before later ticks
  // can move the value checked below. The limit of 1800 steps ends it if no advert comes.
  for (int i = 0; i < 1800 && screen->AdTime >= 0; ++i) screen->Tick(0.1f);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 1u);
  EXPECT_NEAR(screen->AdTime, -1.2f, 0.01f);
  // Keeps the clock's reading at the moment of showing, while AdTime itself starts again from
  // -1.2.
  EXPECT_NEAR(screen->LastAdTime, 180.0f, 0.2f);
}

TEST_F(LevelScreenTest, CoinCountUpOverNoTimeWritesTheTargetAtOnce) {
  Open(GameType::Find, 5);
  screen->CoinText = engine::GameObject::Create("CoinText")->AddComponent<engine::Text>();
  // The third argument is the duration. Being negative, it leaves nothing to animate, so 60 is
  // written inside the call, before any tick.
  screen->UpdateCoinWithTime(10, 60, -0.3f, 1.5f);
  EXPECT_EQ(screen->CoinText->text(), "60");
  screen->UpdateCoinWithTime(0, 100, 1.0f, 0);
  // Half of the 1.0 s duration gives half of the way from 0 to 100.
  screen->Tick(0.5f);
  EXPECT_EQ(screen->CoinText->text(), "50");
  // 1.1 s have passed in all; the count stops at its target and does not run on to 110.
  screen->Tick(0.6f);
  EXPECT_EQ(screen->CoinText->text(), "100");
}

TEST_F(LevelScreenTest, EachModeShowsItsOwnParts) {
  screen->ItemsGroup = Make<engine::CanvasGroup>("Items");
  screen->TimeGroup = Make<engine::CanvasGroup>("Time");
  screen->RightLimitTimeGroup = Make<engine::CanvasGroup>("RightLimitTime");
  screen->LifeGroup = Make<engine::CanvasGroup>("Life");
  screen->CoinGroup = Make<engine::CanvasGroup>("Coin");
  screen->StarGroup = Make<engine::CanvasGroup>("Star");
  screen->MatchGroup = Make<engine::CanvasGroup>("Match");
  screen->HomeGroup = Make<engine::CanvasGroup>("Home");
  screen->BackGroup = Make<engine::CanvasGroup>("Back");
  screen->TopCountGroup = Make<engine::CanvasGroup>("TopCount");
  struct Case {
    GameType mode;
    // Changes the Daily row: on a gray map the strip and the second countdown replace the first
    // countdown.
    bool gray;
    // strip, countdown, second countdown, lives, coins, stars, pairs, home, back, top count
    std::vector<bool> shown;
    bool limit;  // the countdown runs once play starts
  } cases[] = {
      {GameType::Find, false, {1, 0, 0, 0, 1, 0, 0, 1, 0, 0}, false},
      {GameType::Match, false, {1, 0, 0, 0, 1, 0, 1, 1, 0, 0}, false},
      {GameType::Coin, false, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, true},
      {GameType::Event, false, {1, 0, 0, 0, 1, 1, 0, 1, 0, 0}, false},
      {GameType::Challenge, false, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, true},
      {GameType::Daily, false, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, true},
      {GameType::Daily, true, {1, 0, 1, 0, 1, 0, 0, 1, 0, 0}, true},
      {GameType::LimitMission, false, {0, 1, 0, 0, 1, 0, 0, 0, 1, 0}, true},
      {GameType::FindCat, false, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1}, false},
  };
  for (const Case& c : cases) {
    // Must be set before Open, since the choice of groups is made while the screen is being shown.
    director->IsGrayMap = c.gray;
    Open(c.mode, 10, 60);
    // The order must match the columns of the shown lists, because the two are compared by index.
    const engine::CanvasGroup* groups[] = {
        screen->ItemsGroup.Get(),   screen->TimeGroup.Get(), screen->RightLimitTimeGroup.Get(),
        screen->LifeGroup.Get(),    screen->CoinGroup.Get(), screen->StarGroup.Get(),
        screen->MatchGroup.Get(),   screen->HomeGroup.Get(), screen->BackGroup.Get(),
        screen->TopCountGroup.Get()};
    for (size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_EQ(groups[i]->alpha > 0.5f, c.shown[i])
          << "mode " << static_cast<int>(c.mode) << (c.gray ? " gray" : "") << " group " << i;
    EXPECT_FALSE(screen->IsCalUsedTime);  // set up, not yet live
    // Called for each mode, and each has a limit of 60 here, so the mode alone decides whether the
    // countdown runs.
    screen->StartLimitTime();
    EXPECT_EQ(screen->IsShowLimitTime, c.limit) << static_cast<int>(c.mode);
    EXPECT_EQ(screen->isNewAdRule, c.mode == GameType::Find || c.mode == GameType::Match);
    EXPECT_EQ(screen->isInFolder, c.mode == GameType::FindCat);
    // Stops this mode's clocks before the same screen is opened for the next row.
    screen->SetPauseState(true);
  }
  director->IsGrayMap = false;
}

TEST_F(LevelScreenTest, NothingToDivideByShowsEmptyFillsAndBars) {
  screen->CountFillImage = Make<engine::Image>("CountFill");
  // Starts away from zero, so the 0 read later proves that Open wrote the fill.
  screen->CountFillImage->SetFillAmount(0.5f);
  screen->TimeSlider = Make<engine::Slider>("TimeSlider");
  // A countdown level with no items and no time.
  Open(GameType::Challenge, 0, 0);
  EXPECT_EQ(screen->CountFillImage->fillAmount(), 0.0f);
  screen->AddTime(30);  // capped at the level's limit of 0
  EXPECT_EQ(screen->TotalLimitTime, 0);
  // Zero divided by zero is NaN in floating point, so the bar needs its own answer for a limit of
  // 0.
  EXPECT_FALSE(std::isnan(screen->TimeSlider->value()));
  EXPECT_EQ(screen->TimeSlider->value(), 0.0f);
  // The bar must also stay a number while later ticks run with a limit of 0.
  for (int i = 0; i < 5; ++i) screen->Tick(0.5f);
  EXPECT_FALSE(std::isnan(screen->TimeSlider->value()));
  // A level with no items never counts as won.
  EXPECT_NE(director->CurrentGameState(), game::GameState::FinishGame);
}

TEST_F(LevelScreenTest, TitlesOfMissingRecordsAreEmptyNames) {
  // The loop below looks for the messages about missing records in the console, so logging is
  // opened up to DEBUG.
  game::PVLog::SetLogLevel(game::PVLog::Level::DEBUG);
  screen->NameLabel = Make<engine::Text>("NameLabel");
  director->curChallengeTypeData = nullptr;
  director->curDailyData = nullptr;
  // Counted from zero: level 2 is shown as 3 in the title.
  director->curChallengeLevel = 2;
  auto mission = std::make_shared<game::LimitMissionData>();
  mission->Group = 987654;  // no such level
  mission->mFindName = "Lamp";
  director->curLimitMissionData = mission;
  struct Case {
    GameType mode;
    const char* title;
  } cases[] = {
      {GameType::Challenge, "<color=#6868B5> - 3</color>"},
      {GameType::Daily, "<color=#6868B5></color>"},
      {GameType::LimitMission, "<color=#6868B5> - Lamp</color>"},
      {GameType::Find, ""},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the message found must come from this row's Open.
    console->Clear();
    Open(c.mode, 5, 60);
    EXPECT_EQ(screen->NameLabel->text(), c.title) << static_cast<int>(c.mode);
    EXPECT_TRUE(console->ContainsSubstring("Level screen title: no")) << static_cast<int>(c.mode);
  }
  // An event level without its event: the name is empty, the sub-level still numbered.
  Open(GameType::Event, 5);
  // The number is built through the same dictionary entry, so the check does not depend on the
  // wording of the text.
  EXPECT_EQ(
      screen->NameLabel->text(),
      "<color=#9562e4></color>-" + game::StrDictionary::GetDictionaryString("700007", "700007", 1));
}

TEST_F(LevelScreenTest, EventStarsFollowTheWholeRunsUsedTime) {
  // Param1 and Param2 act as minutes: up to 2 * 60 = 120 s earns three stars, up to 240 s two, and
  // beyond that one. Both bounds are inclusive, so 200 + 40 still gives two stars and 200 + 41
  // gives one.
  auto event = std::make_shared<game::EventData>();
  event->Param1 = 2;
  event->Param2 = 4;
  event->mAllLevel = 3;
  float before = 0;
  // Captures by reference, so the value each row puts into before is what its Open reads.
  UIGamePlay::EventInfoHook = [&] {
    return UIGamePlay::EventInfo{.event = event.get(), .subLevel = 1, .usedTime = before};
  };
  for (int i = 0; i < 3; ++i)
    screen->StarFillGroups.emplace_back(Make<engine::CanvasGroup>("StarFill"));
  // Counts the fills that are lit, so the picture can be compared with StarCount.
  auto stars = [&] {
    int n = 0;
    for (const auto& g : screen->StarFillGroups) n += g->alpha > 0.5f ? 1 : 0;
    return n;
  };
  struct Case {
    float usedBefore;  // the run's time when this sub-level starts
    float played;      // then played here
    int stars;
  } cases[] = {{0, 120, 3}, {100, 21, 2}, {200, 40, 2}, {200, 41, 1}, {250, 0, 1}};
  for (const Case& c : cases) {
    before = c.usedBefore;
    Open(GameType::Event, 5);
    screen->StartPlay();
    screen->OnStripEntered();  // the used time starts to show
    // Four ticks per second. 0.25 is exact in binary, so the sums land on 120 and 240 without
    // rounding, which the rows at the bounds need. A row with 0 played runs no tick and must
    // already have its stars.
    for (int i = 0; i < static_cast<int>(c.played * 4); ++i) screen->Tick(0.25f);
    EXPECT_EQ(stars(), c.stars) << c.usedBefore << "+" << c.played;
    EXPECT_EQ(screen->StarCount, c.stars);
  }
}

TEST_F(LevelScreenTest, TheCoinCounterLiftsAbovePopupsAndTheSecondOneFades) {
  screen->CoinCanvas = Make<engine::Canvas>("CoinCanvas");
  screen->OtherCoinCanvas = Make<engine::Canvas>("OtherCoinCanvas");
  screen->OtherCoinGroup = Make<engine::CanvasGroup>("OtherCoin");
  Open(GameType::Find, 5);
  // Unfolded: the main counter is lifted; the second stays hidden.
  screen->SetTopCoinState(true, true, 0.3f);
  EXPECT_TRUE(screen->CoinCanvas->overrideSorting);
  EXPECT_EQ(screen->CoinCanvas->sortingLayerName, "UI");
  EXPECT_EQ(screen->CoinCanvas->sortingOrder, 490);
  EXPECT_EQ(screen->OtherCoinGroup->alpha, 0.0f);
  screen->SetTopCoinState(false, false, 0);
  EXPECT_FALSE(screen->CoinCanvas->overrideSorting);
  // Folded: the second counter is lifted and fades in, then out when lowered.
  screen->isInFolder = true;
  screen->SetTopCoinState(true, true, 0.3f);
  EXPECT_TRUE(screen->OtherCoinCanvas->overrideSorting);
  EXPECT_EQ(screen->OtherCoinCanvas->sortingOrder, 490);
  // Nine frames at 60 per second are 0.15 s, half of the 0.3 s fade.
  Frames(9);
  EXPECT_NEAR(screen->OtherCoinGroup->alpha, 0.5f, 0.1f);
  // 21 frames in all are 0.35 s, past the end of the fade.
  Frames(12);
  EXPECT_EQ(screen->OtherCoinGroup->alpha, 1.0f);
  EXPECT_TRUE(screen->OtherCoinGroup->interactable);
  screen->SetTopCoinState(false, true, 0.3f);
  // The sorting override is given up at once, while the fade out is still to run.
  EXPECT_FALSE(screen->OtherCoinCanvas->overrideSorting);
  Frames(9);
  EXPECT_NEAR(screen->OtherCoinGroup->alpha, 0.5f, 0.1f);
  Frames(12);
  EXPECT_EQ(screen->OtherCoinGroup->alpha, 0.0f);
  // Once faded out, the counter must not catch touches meant for what lies under it.
  EXPECT_FALSE(screen->OtherCoinGroup->blocksRaycasts);
}

TEST_F(LevelScreenTest, TheBottomPanelStandsOnTheBannerAfterARelayout) {
  auto* area = Make<engine::RectTransform>("BottomRect");
  screen->BottomRect = area;
  auto* panel = engine::GameObject::Create("ButtomAnimaRoot");
  panel->transform()->SetParent(area->transform(), false);
  screen->ButtomAnimaRoot = panel->transform();
  // Set before Open, which sizes the area as the banner height plus 340: 150 gives 490, and 90
  // gives 430 after the relayout.
  game::GameDefine::BannerHeight = 150;
  Open(GameType::Find, 5);
  EXPECT_EQ(area->sizeDelta(), (engine::Vec2{0, 490}));
  // A relayout with a new banner height re-sizes the area.
  game::GameDefine::BannerHeight = 90;
  game::UIManager::OnRelayout().Invoke({1080, 1920});
  EXPECT_EQ(area->sizeDelta(), (engine::Vec2{0, 430}));
  // The stored position must follow the relayout too, or it would no longer match where the panel
  // stands.
  EXPECT_FLOAT_EQ(screen->BottomPosY, panel->transform()->localPosition().y);
}

TEST_F(LevelScreenTest, ACatLevelRestoresItsLivesUnlessTheyAreUsedUp) {
  screen->LifeText = Make<engine::Text>("LifeText");
  auto* progress = Make<game::LevelController>("LevelController");
  director->curCatLevelData = std::make_shared<game::CatLevelData>();
  // A record is restored when it has both lives left and at least one find. Failing either, the
  // level starts afresh with five lives and a free first miss, so a saved life of 2 without finds
  // becomes 5.
  struct Case {
    bool saved;
    int32_t life, firstMiss;
    std::vector<int32_t> finds;
    int32_t lives;
    bool isFirstMiss;
  } cases[] = {
      {false, 0, 0, {}, 5, true},  // no record: five lives, the first miss free
      {true, 3, 0, {4, 9}, 3, false},
      {true, 0, 1, {4}, 5, true},  // lives used up
      {true, 2, 1, {}, 5, true},   // a record without finds
  };
  for (const Case& c : cases) {
    // Emptied for each row, so a record saved by an earlier row cannot answer for this one.
    progress->SaveLevelDic = {};
    if (c.saved) {
      auto save = std::make_shared<game::SaveProgressLevelData>();
      save->life = c.life;
      save->isFirstMiss = c.firstMiss;
      save->FindItemIndexList = c.finds;
      // Stored under the controller's own name for the cat level, and before Open, which restores
      // the lives.
      progress->SaveLevelDic.insert_or_assign(progress->CatLevelName, save);
    }
    Open(GameType::FindCat, 3);
    EXPECT_EQ(screen->curLife, c.lives) << c.life;
    EXPECT_EQ(screen->LifeText->text(), std::to_string(c.lives));
    EXPECT_EQ(screen->isFirstMiss, c.isFirstMiss) << c.life;
  }
}

}  // namespace
}  // namespace testing_support
