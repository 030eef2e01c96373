// The menu strip slides to each page and stops there, whatever curve it is given; the click
// locks; the Daily and Challenge red dots against a set clock and the stored times; the coin
// counter's count-up and what cancels it.

#include "menu/menu_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/data/clock.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "menu/menu_btn_item.h"
#include "tests/menu/menu_save_fixture.h"

namespace game {
namespace {

// Puts together a menu of five pages side by side in a strip, each 1080 units wide, with a coin
// label and no slide curve. Tests that need a curve, a canvas or a button add it themselves.
class MenuControllerTest : public MenuSaveTest {
 protected:
  // The parts are assigned before StartShowInit, which is given the screen size and works on them.
  void SetUp() override {
    MenuSaveTest::SetUp();
    engine::GameObject* root = engine::GameObject::Create("Menu");
    root->AddComponent<engine::RectTransform>();
    menu = root->AddComponent<MenuController>();
    menu->CurGroup = root->AddComponent<engine::CanvasGroup>();
    engine::GameObject* strip = engine::GameObject::Create("Strip", root);
    menu->m_ScrollContent = strip->AddComponent<engine::RectTransform>();
    // The order of adding is the order on screen and gives the cell numbers used below: Daily 0,
    // Premium 1, Main 2, Event 3, Challenge 4.
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* page = engine::GameObject::Create("Page" + std::to_string(i), strip);
      page->AddComponent<engine::RectTransform>();
      menu->BaseRectGroups.emplace_back(page->AddComponent<engine::CanvasGroup>());
    }
    engine::GameObject* coins = engine::GameObject::Create("Coins", root);
    coins->AddComponent<engine::RectTransform>();
    menu->CoinLabel = coins->AddComponent<engine::Text>();
    menu->StartShowInit({1080, 1920});
    Frames(1);
  }

  // The index of each shown page container, left to right.
  std::set<int> Shown() const {
    // More than one index can be present while a slide crosses from page to page, hence a set and
    // not a single number.
    std::set<int> shown;
    for (int i = 0; i < 5; ++i)
      if (menu->BaseRectGroups[static_cast<size_t>(i)]->alpha > 0.5f) shown.insert(i);
    return shown;
  }
  // The button stands outside the menu and is driven directly by the tests. Its red dot group sits
  // on the button's own object.
  MenuBtnItem* Button(MENUBTN type) {
    engine::GameObject* go = engine::GameObject::Create(std::string(ToString(type)));
    go->AddComponent<engine::RectTransform>();
    auto* item = go->AddComponent<MenuBtnItem>();
    item->curType = type;
    item->RedPointGroup = go->AddComponent<engine::CanvasGroup>();
    return item;
  }
  std::string Coins() const { return menu->CoinLabel->text(); }

  MenuController* menu = nullptr;
};

TEST_F(MenuControllerTest, EachPageIsReachedByASlideThatEndsThere) {
  // The menu reports the page it reaches to the GameManager, so one must exist for the state check
  // below.
  auto* director = Place<GameManager>();
  Frames(1);
  struct Case {
    MENUBTN page;
    float value;
    int cell;
    GameState state;
  };
  // The slider value runs from 1 at the leftmost page to 0 at the rightmost, a quarter per page.
  // Premium in cell 1 has 0.75, which puts the strip at -4 x 1080 x 0.25 = -1080.
  for (const Case& c : {Case{MENUBTN::Daily, 1, 0, GameState::Daily},
                        Case{MENUBTN::Premium, 0.75f, 1, GameState::Premium},
                        Case{MENUBTN::Challenge, 0, 4, GameState::Challenge},
                        Case{MENUBTN::Event, 0.25f, 3, GameState::Event},
                        Case{MENUBTN::Main, 0.5f, 2, GameState::Home}}) {
    SCOPED_TRACE(std::string(ToString(c.page)));
    int arrived = 0;
    menu->SwitchToMenu(
        c.page, [&] { ++arrived; }, false);
    EXPECT_TRUE(menu->IsMoveing());
    EXPECT_EQ(menu->CurSelectMenuBtn(), c.page);  // at the start of the slide
    Frames(40);                                   // no curve given: a linear 0.3 s
    EXPECT_FALSE(menu->IsMoveing());
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(menu->curSliderValue, c.value);
    EXPECT_FLOAT_EQ(menu->m_ScrollContent->anchoredPosition().x, -4 * 1080 * (1 - c.value));
    // The pages passed on the way must be hidden again, so exactly one remains.
    EXPECT_EQ(Shown(), std::set<int>{c.cell});
    EXPECT_EQ(director->CurrentGameState(), c.state);
  }
}

TEST_F(MenuControllerTest, TheSlideFromMainToChallengePassesEventAndStopsOnlyAtTheEnd) {
  menu->MoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 0.5f, 1);
  menu->SwitchToMenu(MENUBTN::Challenge, nullptr, false);
  bool sawEvent = false;
  // The limit of 60 frames keeps a slide that does not end from hanging the test; the check after
  // the loop then reports it.
  for (int i = 0; i < 60 && menu->IsMoveing(); ++i) {
    Frames(1);
    // Main is cell 2 and Challenge cell 4, so cell 3 has to come into view between them. It counts
    // only while the slide is still moving, since stopping on Event would be a failure.
    if (menu->IsMoveing() && Shown().count(3)) sawEvent = true;
  }
  EXPECT_TRUE(sawEvent);
  EXPECT_FALSE(menu->IsMoveing());
  EXPECT_EQ(Shown(), std::set<int>{4});
}

TEST_F(MenuControllerTest, ACurveThatNeverReachesItsEndStillEndsTheSlide) {
  // The value stays at 0, so the end cannot be recognised by the curve reaching 1. The slide must
  // still finish and be set exactly on Daily's value.
  menu->MoveCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);  // flat
  menu->SwitchToMenu(MENUBTN::Daily, nullptr, false);
  Frames(40);
  EXPECT_FALSE(menu->IsMoveing());
  EXPECT_FLOAT_EQ(menu->curSliderValue, 1);
}

TEST_F(MenuControllerTest, AMoveAtOnceReplacesASlideUnderWay) {
  int first = 0, second = 0;
  menu->SwitchToMenu(
      MENUBTN::Daily, [&] { ++first; }, false);
  Frames(3);
  menu->SwitchToMenu(
      MENUBTN::Challenge, [&] { ++second; }, true);
  // The move at once is complete when the call returns, callback included, without a frame in
  // between.
  EXPECT_FALSE(menu->IsMoveing());
  EXPECT_EQ(second, 1);
  Frames(40);
  // The replaced slide's callback is dropped, and 40 more frames show that it does not resume and
  // pull the strip back to Daily.
  EXPECT_EQ(first, 0);
  EXPECT_FLOAT_EQ(menu->curSliderValue, 0);
  EXPECT_EQ(Shown(), std::set<int>{4});
}

TEST_F(MenuControllerTest, ClickLocksHoldUntilEveryKeyIsGivenBack) {
  menu->DisableSwipe("force");
  menu->DisableSwipe("force");  // the same key does not count twice
  menu->DisableSwipe("other");
  EXPECT_FALSE(menu->CanClick());
  // While a key is held the click is swallowed and no slide starts.
  menu->OnClickMenuBtmBtn(MENUBTN::Daily, nullptr);
  EXPECT_FALSE(menu->IsMoveing());
  menu->EnableSwipe("force");
  // One release undoes both holds of "force", but "other" still keeps the menu locked.
  EXPECT_FALSE(menu->Active);
  menu->EnableSwipe("other");
  EXPECT_TRUE(menu->CanClick());
  // The counted variant needs as many releases as holds.
  MenuController::SetSwipeDisableFtue();
  MenuController::SetSwipeDisableFtue();
  MenuController::SetSwipeEnableFtue();
  // Two holds and one release leave a count of 1, so the menu stays locked, unlike with the keyed
  // variant above.
  EXPECT_FALSE(menu->Active);
  MenuController::SetSwipeEnableFtue();
  EXPECT_TRUE(menu->Active);
  // A forced switch holds its key until it arrives.
  menu->ForceSwitchToMenu(MENUBTN::Event, "force", nullptr, false);
  EXPECT_FALSE(menu->Active);
  Frames(40);
  EXPECT_TRUE(menu->Active);
}

TEST_F(MenuControllerTest, RedDotsFollowTheStoredTimeAndComeBackAfterFourOClock) {
  UserInfor::SetLevel(2);
  MenuBtnItem* daily = Button(MENUBTN::Daily);
  // The stored text is the time from which the dot may show again, day before month. Empty or
  // unreadable text counts as due, and so does a time equal to now. Of the five cases, just the
  // one for tomorrow at 04:00 hides the dot.
  struct Case {
    const char* stored;
    bool dot;
  };
  // Now is 10 March 2025 09:30.
  for (const Case& c : {Case{"", true}, Case{"not a time", true}, Case{"10/03/2025 09:30:00", true},
                        Case{"10/03/2025 04:00:00", true}, Case{"11/03/2025 04:00:00", false}}) {
    SCOPED_TRACE(c.stored);
    prefs().SetValueString("MenuDailyTipsTime", c.stored, false);
    daily->CheckShowRedPoint();
    EXPECT_EQ(daily->isShowRedPoint, c.dot);
    EXPECT_EQ(daily->RedPointGroup->alpha > 0.5f, c.dot);
  }
  struct Visit {
    int hour, minute;
    const char* next;
  };
  // The next time is the first 04:00 strictly after the visit. At 03:30 that is still the same
  // day, while a visit at 04:00 sharp already moves it to the next.
  for (const Visit& v : {Visit{3, 30, "10/03/2025 04:00:00"}, Visit{4, 0, "11/03/2025 04:00:00"}}) {
    engine::Clock::Set(*engine::DateTime::FromParts(2025, 3, 10, v.hour, v.minute, 0));
    prefs().SetValueString("MenuDailyTipsTime", "", false);
    daily->CheckShowRedPoint();
    daily->UpdateSelect(MENUBTN::Daily);  // selecting the page silences its dot
    EXPECT_FALSE(daily->isShowRedPoint);
    EXPECT_EQ(prefs().GetValueString("MenuDailyTipsTime", ""), v.next);
  }
  // A first-level player sees no dot.
  UserInfor::SetLevel(1);
  prefs().SetValueString("MenuDailyTipsTime", "", false);
  // The empty time would make the dot due, so it is the level alone that hides it here.
  daily->CheckShowRedPoint();
  EXPECT_FALSE(daily->isShowRedPoint);
}

TEST_F(MenuControllerTest, TheChallengeDotWaitsForAnUnfinishedKind) {
  UserInfor::SetLevel(2);
  MenuBtnItem* challenge = Button(MENUBTN::Challenge);
  challenge->CheckShowRedPoint();
  EXPECT_TRUE(challenge->isShowRedPoint);
  // One unfinished kind is enough to keep the dot, so all three are set to their full count before
  // it may go out.
  for (int kind = 1; kind <= 3; ++kind)
    prefs().SetValueInt(PrefsConstantVar::GetChallangeName(kind), 5, false);  // all 5 won
  challenge->CheckShowRedPoint();
  EXPECT_FALSE(challenge->isShowRedPoint);
}

TEST_F(MenuControllerTest, TheCoinCounterCountsUpInWholeNumbersAndEndsOnItsTarget) {
  menu->UpdateCoinWithTime(100, 160, 1.0f, 0);
  std::set<std::string> seen;
  // 70 frames cover the one second of counting with ten to spare, and the label is sampled after
  // each of them.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    seen.insert(Coins());
  }
  EXPECT_EQ(Coins(), "160");
  // More than 20 different texts rule out a jump straight to the target.
  EXPECT_GT(seen.size(), 20u);
  for (const std::string& s : seen) {
    // std::stoi would accept "120.5" and stop at the point, so stray characters have to be caught
    // before the range is checked.
    EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos) << s;
    EXPECT_GE(std::stoi(s), 100);
    EXPECT_LE(std::stoi(s), 160);
  }
}

TEST_F(MenuControllerTest, ACountUpOverNoTimeShowsItsTargetWhenTheDelayEnds) {
  // A time of 0 or less leaves nothing to divide the count by, so the target is shown directly.
  // The delay still holds: 0.5 s is 30 frames, so the label reads 10 after 20 frames and 50 after
  // 40.
  for (float time : {0.0f, -0.4f}) {
    menu->UpdateCoinWithTime(10, 50, time, 0.5f);
    EXPECT_EQ(Coins(), "10");
    Frames(20);
    EXPECT_EQ(Coins(), "10");
    Frames(20);
    EXPECT_EQ(Coins(), "50");
  }
}

TEST_F(MenuControllerTest, UpdateCoinEndsACountUpRunningOrWaiting) {
  // 75 lies outside the 10 to 50 of the count-up, so a late write from it could not pass for the
  // right value.
  UserInfor::SetCoin(75);
  menu->UpdateCoinWithTime(10, 50, 1.0f, 0.5f);  // waiting
  menu->UpdateCoin();
  EXPECT_EQ(Coins(), "75");
  // 120 frames are 2 s, longer than the delay and the count together at 1.5 s, so a count that was
  // merely paused would show up here.
  Frames(120);
  EXPECT_EQ(Coins(), "75");
  menu->UpdateCoinWithTime(10, 50, 1.0f, 0);  // running
  Frames(10);
  menu->UpdateCoin();
  Frames(120);
  EXPECT_EQ(Coins(), "75");
}

TEST_F(MenuControllerTest, TheCounterLiftsAbovePanelsAndTheCoinButtonWaits) {
  engine::GameObject* top = engine::GameObject::Create("Top", menu->gameObject());
  top->AddComponent<engine::RectTransform>();
  menu->CoinCanvas = top->AddComponent<engine::Canvas>();
  menu->CoinGroup = top->AddComponent<engine::CanvasGroup>();
  engine::GameObject* twin = engine::GameObject::Create("Twin", menu->gameObject());
  twin->AddComponent<engine::RectTransform>();
  menu->TopCoinGroup = twin->AddComponent<engine::CanvasGroup>();
  // The first argument raises or lowers the counter, and the second chooses the real counter,
  // lifted by its own sorting, over its twin. The results are read without running a frame, so the
  // change takes effect within the call.
  menu->SetTopCoinState(true, true);
  EXPECT_TRUE(menu->CoinCanvas->overrideSorting);
  EXPECT_EQ(menu->CoinCanvas->sortingLayerName, "UI");
  EXPECT_EQ(menu->CoinCanvas->sortingOrder, 490);
  EXPECT_TRUE(menu->IsShowTopCoin);
  menu->SetTopCoinState(true, false);  // the twin instead
  EXPECT_LT(menu->CoinGroup->alpha, 0.5f);
  EXPECT_GT(menu->TopCoinGroup->alpha, 0.5f);
  // Lowering has to undo both ways of raising: the sorting is given back, the real counter returns
  // and the twin is hidden, so that two counters are not seen together.
  menu->SetTopCoinState(false, true);
  EXPECT_FALSE(menu->CoinCanvas->overrideSorting);
  EXPECT_GT(menu->CoinGroup->alpha, 0.5f);
  EXPECT_LT(menu->TopCoinGroup->alpha, 0.5f);
  EXPECT_FALSE(menu->IsShowTopCoin);
}

}  // namespace
}  // namespace game
