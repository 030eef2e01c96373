// The find box on the real level screen of a Find level: the chain's first start and its daily
// refresh at 04:00 (stored, and during a level), counting finds, the claim handshake with the
// level screen through the chain panel and the upper reward box, the last box paid before a
// refresh, bad stored values, a kill with the box popup open, and the bar values of odd rows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "screens/find_box_item.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_progress_box.h"
#include "screens/ui_reward_tips_pop.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/killed_child.h"

namespace testing_support {
namespace {

using game::FindBoxData;
using game::FindBoxItem;
using game::UIProgressBox;

class FindBoxTest : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0));
    for (const char* key : {"FindBoxTime", "FindBoxID", "FindBoxProgress", "FindBoxClaimed"})
      prefs().RemoveKey(key);
    Returning(3);
    game::UserInfor::SetCoin(10);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  }
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }
  void Stored(const std::string& id, int32_t progress, const std::string& time) {
    prefs().SetValueString("FindBoxTime", time, true);
    prefs().SetValueString("FindBoxID", id, true);
    prefs().SetValueInt("FindBoxProgress", progress, true);
  }
  // Boots and starts a Find level; the widget of its level screen.
  FindBoxItem* StartFindLevel() {
    Boot();
    if (HasFatalFailure()) return nullptr;
    auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
    director->StartLevel(level, false);
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(60);
    screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
    return FindBoxItem::OfLevelScreen();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  UIProgressBox* Panel() { return manager->CachedPanel<UIProgressBox>("ProgressBoxPanel"); }
  game::UIBox* Box() { return manager->CachedPanel<game::UIBox>("TopBoxPanel"); }
  bool Offered() {
    game::UIBox* box = Box();
    return box && box->IsOpen() &&
           (Shown(box->ClaimBtnGroup) ||
            (Shown(box->ClaimTextGroup) && box->ClaimTextGroup->interactable));
  }
  void ClaimTheBox() {
    ASSERT_TRUE(Pump([&] { return Offered(); }, 600));
    game::UIBox* box = Box();
    ASSERT_TRUE(ui.TapObject(Shown(box->ClaimBtnGroup) ? box->ClaimBtn->gameObject()
                                                       : box->ClaimTextBtn->gameObject()));
  }
  // The widget's countdown "hh:mm:ss" in seconds, and the seconds left until a stored time.
  static int64_t Countdown(FindBoxItem* box) {
    const std::string t = box->timeText->text();
    if (t.size() < 8) return -1;
    return std::stoll(t.substr(0, t.size() - 6)) * 3600 +
           std::stoll(t.substr(t.size() - 5, 2)) * 60 + std::stoll(t.substr(t.size() - 2));
  }
  static int64_t Left(const char* stored) {
    return static_cast<int64_t>(
        (*engine::DateTime::ParseStored(stored) - engine::Clock::Now()).TotalSeconds());
  }
  // Taps the level's items where they are drawn until one is found.
  bool FindOneByTap() {
    const int32_t before = map->AllFindCount;
    std::vector<engine::Ref<engine::GameObject>> unfound(map->AllItems.begin(),
                                                         map->AllItems.end());
    for (const auto& ref : unfound) {
      if (!ref) continue;
      TapItem(ref.Get());
      if (map->AllFindCount > before) return true;
    }
    return false;
  }
  std::string Text(const std::string& key) { return prefs().GetValueString(key, "<none>"); }

  game::UIGamePlay* screen = nullptr;
};

TEST_F(FindBoxTest, FirstLaunchStartsTheFirstBoxOfGroupOneWithACountdownToFourOClock) {
  FindBoxItem* box = StartFindLevel();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->curBoxData);
  EXPECT_EQ(box->curBoxData->ID, "11");
  EXPECT_TRUE(box->IsShowBox);
  EXPECT_TRUE(Shown(box->curGroup));
  EXPECT_TRUE(Shown(box->boxsGroup[0]));
  EXPECT_FALSE(Shown(box->boxsGroup[1]));
  EXPECT_EQ(box->countText->text(), "0/10");
  EXPECT_EQ(box->progressSlider->fillAmount(), 0);
  EXPECT_EQ(Text("FindBoxTime"), "11/06/2026 04:00:00");
  EXPECT_EQ(Text("FindBoxID"), "11");
  // Group 1 has rows, so the stored group is never written.
  EXPECT_EQ(prefs().GetValueInt("FindBoxGroup", -1), -1);
  EXPECT_LE(std::abs(Countdown(box) - Left("11/06/2026 04:00:00")), 1);
  engine::Clock::Advance(engine::TimeSpan::FromHours(3));
  Seconds(1.1f);
  EXPECT_LE(std::abs(Countdown(box) - Left("11/06/2026 04:00:00")), 1);
  EXPECT_EQ(box->timeText->text().substr(0, 3), "12:");
  Shot("find_box_widget");
}

TEST_F(FindBoxTest, FindsCountAlongTheChainAndAFullBoxIsClaimedThroughThePanel) {
  Stored("11", 8, "11/06/2026 04:00:00");
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box && box->curBoxData && screen);
  EXPECT_EQ(box->countText->text(), "8/10");
  EXPECT_NEAR(box->progressSlider->fillAmount(), 0.1f + 0.8f * 0.8f, 1e-5);
  EXPECT_FALSE(box->OnFindItem(1, false));
  EXPECT_EQ(prefs().GetValueInt("FindBoxProgress", 0), 9);
  // A Match pair overfills the box; the raw count shows until the claim.
  EXPECT_TRUE(box->OnFindItem(2, false));
  EXPECT_FALSE(box->OnFindItem(1, true));  // a claim is pending already
  EXPECT_EQ(box->countText->text(), "12/10");

  int finished = 0;
  box->CheckShowCollect([&] { ++finished; });
  box->CheckShowCollect([&] { finished += 100; });  // ignored during the claim
  EXPECT_TRUE(box->IsClaimingBox);
  EXPECT_FALSE(game::CameraController::Instance()->IsMapCanChange);
  UIProgressBox* panel = Panel();
  ASSERT_TRUE(panel && panel->isShow);
  EXPECT_FALSE(panel->CanClick());
  ASSERT_GE(panel->Itemslist.size(), 3u);
  EXPECT_TRUE(panel->Itemslist[2]->gameObject()->activeSelf());
  if (panel->Itemslist.size() > 3) EXPECT_FALSE(panel->Itemslist[3]->gameObject()->activeSelf());
  Seconds(1.2f);
  Shot("find_box_chain_claim");
  // The popup is open: the chain has not moved on.
  EXPECT_EQ(Text("FindBoxID"), "11");
  ClaimTheBox();
  Frames(1);
  EXPECT_EQ(Text("FindBoxID"), "12");
  ASSERT_TRUE(Pump([&] { return panel->CanClick(); }, 900));
  EXPECT_NEAR(panel->curSliderTop->value(), 0.5f, 1e-4);
  EXPECT_NEAR(panel->curSliderMid->value(), 1.0f, 1e-4);
  Seconds(0.5f);
  Shot("find_box_chain_next");
  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return finished > 0; }, 300));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(box->IsClaimingBox);
  EXPECT_TRUE(game::CameraController::Instance()->IsMapCanChange);
  // The next box continues from its own start with the surplus counted.
  EXPECT_EQ(box->curBoxData->ID, "12");
  EXPECT_EQ(box->countText->text(), "2/15");
  EXPECT_GT(game::UserInfor::Coin(), 10);
}

TEST_F(FindBoxTest, ARealFindFillsTheBoxItsClaimPausesTheLevelAndPlayGoesOnAfter) {
  Stored("11", 9, "11/06/2026 04:00:00");
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box && box->curBoxData && screen);
  const int32_t coins = game::UserInfor::Coin();
  ASSERT_TRUE(FindOneByTap());
  // The item flies into the widget, then the chain panel opens on the full box.
  UIProgressBox* panel = nullptr;
  ASSERT_TRUE(Pump([&] { return (panel = Panel()) && panel->isShow; }, 300));
  EXPECT_FALSE(screen->CanClickBtn());
  ClaimTheBox();
  ASSERT_TRUE(Pump([&] { return panel->CanClick(); }, 900));
  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !panel->isShow && screen->CanClickBtn(); }, 300));
  EXPECT_GT(game::UserInfor::Coin(), coins);
  EXPECT_EQ(box->curBoxData->ID, "12");
  EXPECT_EQ(box->countText->text(), "0/15");
  // The level goes on: the next find counts toward the next box.
  Seconds(1);
  ASSERT_TRUE(FindOneByTap());
  ASSERT_TRUE(Pump([&] { return box->countText->text() == "1/15"; }, 200));
  EXPECT_FALSE(Panel()->isShow);
}

TEST_F(FindBoxTest, ATapOnTheWidgetOpensThePanelWithItsGainAndTheBoxPreviewsToggle) {
  Stored("12", 14, "11/06/2026 04:00:00");
  prefs().SetValueInt("FindBoxLastProgress", 11, true);
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box && box->curBoxData && screen);
  // The day's event invitation came up over the level; the player closes it first.
  if (auto* invite = manager->CachedPanel<game::UIBase>("EventPopPanel");
      invite && invite->gameObject()->activeInHierarchy()) {
    invite->CloseUI();
    Frames(40);
  }
  ASSERT_TRUE(ui.TapObject(box->curBtn->gameObject()));
  UIProgressBox* panel = Panel();
  ASSERT_TRUE(panel && panel->isShow);
  EXPECT_TRUE(panel->CanClick());  // not full: nothing to claim
  game::ProgressBoxInfoItem* current = panel->Itemslist[1].Get();
  // The gain since the last opening: from 1/15 to 4/15 after half a second.
  EXPECT_EQ(current->sliderText->text(), "1/15");
  Seconds(1.0f);
  EXPECT_EQ(current->sliderText->text(), "4/15");
  EXPECT_NEAR(current->curSlider->value(), 0.08f + 0.92f * 4 / 15, 1e-4);
  EXPECT_EQ(prefs().GetValueInt("FindBoxLastProgress", 0), 14);
  EXPECT_TRUE(Shown(panel->Itemslist[0]->FinishFlag));
  EXPECT_TRUE(Shown(panel->Itemslist[2]->LockFlag));
  panel->Itemslist[2]->OnClickBox();
  auto* tips = panel->gameObject()->GetComponentInChildren<game::UIRewardTipsPop>(true);
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->tipsInfoPopUp->IsShowTips);
  Seconds(0.4f);
  Shot("find_box_chain_preview");
  panel->Itemslist[2]->OnClickBox();  // the same box again closes it
  EXPECT_FALSE(tips->tipsInfoPopUp->IsShowTips);
  Seconds(0.4f);
  panel->Itemslist[2]->OnClickBox();
  panel->Itemslist[1]->OnClickBox();  // another box moves it there
  EXPECT_TRUE(tips->tipsInfoPopUp->IsShowTips);
  EXPECT_EQ(tips->currRewardItemsCount, 2);
  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !panel->isShow && screen->CanClickBtn(); }, 300));
  EXPECT_EQ(box->countText->text(), "4/15");
}

TEST_F(FindBoxTest, TheChainStartsAgainAtFourOClockStoredOrDuringTheLevel) {
  // Stored: the refresh time passed before this level.
  Stored("12", 20, "10/06/2026 04:00:00");
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box && box->curBoxData);
  EXPECT_EQ(box->curBoxData->ID, "11");
  EXPECT_EQ(box->curFindProgress, 0);
  EXPECT_EQ(Text("FindBoxTime"), "11/06/2026 04:00:00");
  // During the level: the countdown reaches 04:00 and the widget starts at the first box.
  box->OnFindItem(5, false);
  engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 11, 3, 59, 59));
  Seconds(1.1f);
  engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 11, 4, 0, 1));
  Seconds(2.2f);
  EXPECT_EQ(box->curFindProgress, 0);
  EXPECT_EQ(box->countText->text(), "0/10");
  EXPECT_EQ(Text("FindBoxTime"), "12/06/2026 04:00:00");
  EXPECT_LE(std::abs(Countdown(box) - Left("12/06/2026 04:00:00")), 1);
  EXPECT_EQ(box->timeText->text().substr(0, 3), "23:");
}

TEST_F(FindBoxTest, BadStoredValuesStartTheChainAfresh) {
  struct Case {
    const char* id;
    const char* time;
  } cases[] = {{"99", "11/06/2026 04:00:00"}, {"12", "not a time"}, {"", "11/06/2026 04:00:00"}};
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.time);
    Stored(c.id, 30, c.time);
    // The logic alone, without a template, on the real tables and store.
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<FindBoxItem>();
    probe->CheckShow(game::GameType::Find, nullptr);
    ASSERT_TRUE(probe->curBoxData);
    EXPECT_EQ(probe->curBoxData->ID, "11");
    EXPECT_EQ(probe->curFindProgress, 0);
    EXPECT_EQ(Text("FindBoxTime"), "11/06/2026 04:00:00");
    EXPECT_EQ(prefs().GetValueInt("FindBoxProgress", -1), 0);
  }
}

// A stored count below the stored box's start (a box of 10 to 25 with 4 found) counts from the
// box's start: the bar never reads a negative count.
TEST_F(FindBoxTest, AStoredCountBelowItsBoxStartCountsFromTheStart) {
  Stored("12", 4, "11/06/2026 04:00:00");
  FindBoxItem* box = StartFindLevel();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->curBoxData);
  EXPECT_EQ(box->curBoxData->ID, "12");
  EXPECT_EQ(box->curFindProgress, 10);
  EXPECT_EQ(box->countText->text(), "0/15");
  EXPECT_EQ(prefs().GetValueInt("FindBoxProgress", -1), 10);
  ASSERT_TRUE(FindOneByTap());
  EXPECT_EQ(box->countText->text(), "1/15");
}

TEST_F(FindBoxTest, AHiddenWidgetNeverLeavesTheLevelScreenWaiting) {
  Boot();
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<FindBoxItem>();
  probe->CheckShow(game::GameType::Coin, nullptr);
  EXPECT_FALSE(probe->IsShowBox);
  EXPECT_FALSE(probe->OnFindItem(1, false));
  int finished = 0;
  probe->CheckShowCollect([&] { ++finished; });
  EXPECT_EQ(finished, 1);
  int shown = 0;
  probe->ShowProgressUI([&] { ++shown; });
  EXPECT_EQ(shown, 1);
}

TEST_F(FindBoxTest, ALastBoxReachedButUnpaidIsPaidAtTheNextLevelStartBeforeTheRefresh) {
  // The last box full, never claimed, and the refresh already due.
  Stored("13", 50, "10/06/2026 04:00:00");
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box);
  UIProgressBox* panel = nullptr;
  ASSERT_TRUE(Pump([&] { return (panel = Panel()) && panel->isShow; }, 300));
  EXPECT_EQ(panel->curBoxData->ID, "13");
  ClaimTheBox();
  Frames(1);
  EXPECT_EQ(Text("FindBoxClaimed"), "13");
  ASSERT_TRUE(Pump([&] { return panel->CanClick(); }, 900));
  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  // Paid, then the chain starts again.
  ASSERT_TRUE(Pump([&] { return box->curBoxData && box->curBoxData->ID == "11"; }, 300));
  EXPECT_EQ(box->curFindProgress, 0);
  EXPECT_EQ(Text("FindBoxTime"), "11/06/2026 04:00:00");
  EXPECT_EQ(Text("FindBoxClaimed"), "<none>");
}

TEST_F(FindBoxTest, AClaimedLastBoxHidesTheWidgetUntilTheRefresh) {
  Stored("13", 50, "11/06/2026 04:00:00");
  prefs().SetValueString("FindBoxClaimed", "13", true);
  FindBoxItem* box = StartFindLevel();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->IsShowBox);
  EXPECT_TRUE(box->IsWaiting);
  EXPECT_FALSE(Shown(box->curGroup));
  engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 11, 4, 0, 0));
  Seconds(1.1f);
  EXPECT_TRUE(box->IsShowBox);
  ASSERT_TRUE(box->curBoxData);
  EXPECT_EQ(box->curBoxData->ID, "11");
}

TEST_F(FindBoxTest, AnAppKilledWithTheBoxPopupOpenLeavesTheBoxClaimable) {
  Stored("11", 10, "11/06/2026 04:00:00");
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return std::pair{store.GetString("FindBoxID", ""),
                     static_cast<int32_t>(store.GetInt("Coin", -1))};
  };
  auto claimOpen = [&] {
    FindBoxItem* box = StartFindLevel();
    ASSERT_TRUE(box && box->curBoxData);
    box->CheckShowCollect(nullptr);
    ASSERT_TRUE(Pump([&] { return Offered(); }, 600));
  };
  InKilledChild([&] { claimOpen(); });
  EXPECT_EQ(stored(), std::pair(std::string("11"), 10));
  InKilledChild([&] {
    claimOpen();
    ClaimTheBox();
    Frames(1);
  });
  const auto after = stored();
  EXPECT_EQ(after.first, "12");
  EXPECT_GT(after.second, 10);
}

TEST(FindBoxBars, OddRowsAndShortChainsDrawFullBarsWithoutNaN) {
  auto row = [](int32_t start, int32_t target) {
    auto r = std::make_shared<FindBoxData>();
    r->ID = std::to_string(start);
    r->mStart = start;
    r->mTarget = target;
    return r;
  };
  struct Case {
    int32_t start, target, progress;
    float bar;
  } cases[] = {{0, 10, 0, 0},     {0, 10, 5, 0.5f}, {0, 10, 10, 1},
               {0, 10, 15, 1.5f}, {10, 10, 10, 1},  {10, 5, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.target));
    const float widget = FindBoxItem::BarValue(*row(c.start, c.target), c.progress, 0.1f, 0.8f);
    EXPECT_FALSE(std::isnan(widget));
    const float expect = c.bar > 0 && c.bar < 1 ? 0.1f + 0.8f * c.bar : c.bar;
    EXPECT_NEAR(widget, expect, 1e-5);
  }
  EXPECT_EQ(UIProgressBox::LeftSliderValues({}, 0), std::pair(1.0f, 1.0f));
  EXPECT_EQ(UIProgressBox::LeftSliderValues({row(0, 10)}, 0), std::pair(1.0f, 1.0f));
  const std::vector<std::shared_ptr<FindBoxData>> three{row(0, 10), row(10, 25), row(25, 50)};
  EXPECT_EQ(UIProgressBox::LeftSliderValues(three, 0), std::pair(0.5f, 0.0f));
  EXPECT_EQ(UIProgressBox::LeftSliderValues(three, 25), std::pair(1.0f, 1.0f));
  EXPECT_EQ(UIProgressBox::LeftSliderValues(three, 7), std::pair(1.0f, 1.0f));  // not found: last
}

}  // namespace
}  // namespace testing_support
