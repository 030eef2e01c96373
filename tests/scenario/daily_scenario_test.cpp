// A returning player on a new day: the home chain shows the login bonus, the player claims it,
// opens the calendar page from the bottom bar and plays today's calendar level by taps; back on
// the page the day shows as won.

#include <gtest/gtest.h>

#include "foundation/user_infor.h"
#include "menu/menu_btn_item.h"
#include "screens/ui_result.h"
#include "screens/ui_start_info.h"
#include "tests/menu/daily_windows_fixture.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::PrefsConstantVar;

class DailyScenario : public DailyWindowsTest {
 protected:
  template <class T>
  T* Shown(const char* name) const {
    T* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
};

TEST_F(DailyScenario, TheLoginBonusOnANewDayThenTodaysCalendarLevelPlayedFromTheDailyPage) {
  const engine::DateTime today = At(2026, 12, 28);
  Start(At(2026, 12, 28, 10), nullptr, /*realBonus=*/true);

  // The home chain opens the login bonus; the claim pays day 1 and closes it.
  game::UIDailyBonus* bonus = nullptr;
  ASSERT_TRUE(Pump([&] { return (bonus = Shown<game::UIDailyBonus>("DailyBonusPanel")); }, 300));
  Frames(20);
  const int64_t coins = game::UserInfor::Coin();
  ASSERT_TRUE(ui.TapObject(bonus->ClaimBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !Shown<game::UIDailyBonus>("DailyBonusPanel"); }, 600));
  Frames(30);
  DeclineEventInvitation();
  EXPECT_EQ(game::UserInfor::Coin(), coins + 20);
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::BonusTime, ""), "29/12/2026 04:00:00");
  EXPECT_EQ(prefs().GetValueInt(PrefsConstantVar::BonusDay, -1), 1);

  // The calendar page from its bottom button.
  auto* menu = game::MenuController::Instance();
  ASSERT_TRUE(ui.TapObject(menu->BtmBtnList[3]->MenuBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Page() && Page()->isShow && !menu->IsMoveing(); }, 200));
  Frames(5);
  game::UIDaily* page = Page();
  EXPECT_EQ(director->CurrentGameState(), GameState::Daily);
  EXPECT_EQ(page->curDayText->text(), "28");
  EXPECT_EQ(page->curMonthText->text(), "December");
  ASSERT_TRUE(page->curLevelData);
  EXPECT_TRUE(On(page->startgroup));
  ASSERT_TRUE(CellOf(today));
  EXPECT_TRUE(On(CellOf(today)->playGroup));
  EXPECT_TRUE(page->isCanClick);

  // Today's level by its play button, the rules popup's start, then every item tapped.
  ASSERT_TRUE(ui.TapObject(page->curStartBtn->gameObject()));
  game::UIStartInfo* rules = nullptr;
  ASSERT_TRUE(Pump(
      [&] { return (rules = Shown<game::UIStartInfo>("StartInfoPanel")) && !CloudUp(); }, 1500));
  EXPECT_EQ(director->curGameType, GameType::Daily);
  EXPECT_TRUE(director->IsToday);
  EXPECT_EQ(director->curDay, today);
  EXPECT_EQ(director->curDailyData->ID, page->curLevelData->ID);
  Frames(40);
  ASSERT_TRUE(ui.TapObject(rules->startBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing() && !Shown<game::UIStartInfo>("StartInfoPanel"); }, 300));
  TapEveryItem();
  EXPECT_EQ(map->AllFindCount, map->AllCount);

  // The result window records the win for the played day; its way on leads home.
  game::UIResult* result = nullptr;
  ASSERT_TRUE(Pump(
      [&] { return (result = Shown<game::UIResult>("ResultPanel")) && result->CanClick; }, 600));
  EXPECT_EQ(result->NextText->text(), "Home");
  EXPECT_TRUE(daily->IsFinished(today));
  Frames(170);  // the bonus offer's no-thanks shows after 2.6 s
  ASSERT_TRUE(ui.TapObject(result->NothsBtn->gameObject()));
  Frames(30);
  ASSERT_TRUE(ui.TapObject(result->NextBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 600));
  Frames(20);
  EXPECT_EQ(director->CurrentGameState(), GameState::Daily);
  EXPECT_TRUE(daily->IsFinished(today));
  EXPECT_EQ(daily->curSliderNum, 1);
  // The page has redrawn today: finished with its replay, and the day's cell won.
  EXPECT_FALSE(On(page->startgroup));
  EXPECT_TRUE(On(page->finishgroup));
  ASSERT_TRUE(CellOf(today));
  EXPECT_TRUE(On(CellOf(today)->passGroup));
  Shot("daily_page_after_level");
}

}  // namespace
}  // namespace testing_support
