// The login bonus on its real template in the booted game: seven claims on seven days and the
// next group, days skipped, the next 04:00, stored values that do not read or lie outside the
// table, a group shorter than seven days, the back key, and a process killed with the day-7
// box open.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/data/kv_store.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/user_infor.h"
#include "screens/ui_box.h"
#include "tests/menu/daily_windows_fixture.h"
#include "tests/support/killed_child.h"

namespace testing_support {
namespace {

using game::PrefsConstantVar;
using game::UIDailyBonus;
using game::UserInfor;

// Drives the login bonus panel inside the booted game: the tests set the clock and stored values,
// show the panel, claim, and compare the coins with the stored day, group and next time. Open
// passes a callback that counts into closed, and Claim waits for that count to rise, so Claim only
// works on a panel shown through Open. Panel and Box return null unless their window is showing,
// which lets the waits poll them for both appearing and vanishing.
class BonusTest : public DailyWindowsTest {
 protected:
  UIDailyBonus* Panel() const {
    // The cache can hold a panel that is not showing, so being active in the hierarchy decides,
    // not the lookup alone.
    auto* p = manager->CachedPanel<UIDailyBonus>("DailyBonusPanel");
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
  UIDailyBonus* Open() {
    auto* p = manager->GetPanel<UIDailyBonus>("DailyBonusPanel");
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->ShowUI([this] { ++closed; });
    Frames(3);
    // Looked up again instead of returning p, so a panel that did not become active comes back as
    // null.
    return Panel();
  }
  game::UIBox* Box() const {
    auto* box = manager->CachedPanel<game::UIBox>("BoxPanel");
    return box && box->IsOpen() ? box : nullptr;
  }
  // The claim tapped, and for day 7 the box's claim too, until the panel has closed.
  void Claim(UIDailyBonus* panel, bool box) {
    // Taken before the tap, because closed keeps counting over all the claims of one test.
    const int before = closed;
    ASSERT_TRUE(ui.TapObject(panel->ClaimBtn->gameObject()));
    if (box) {
      game::UIBox* popup = nullptr;
      // popup is assigned anew on every poll, and the wait goes on until the claim group is on,
      // since the box opens before its button can be tapped.
      ASSERT_TRUE(Pump([&] { return (popup = Box()) && On(popup->ClaimBtnGroup); }, 400));
      EXPECT_EQ(popup->Source, "calendar");
      ASSERT_TRUE(ui.TapObject(popup->ClaimBtn->gameObject()));
    }
    ASSERT_TRUE(Pump([&] { return closed == before + 1 && !Panel() && !Box(); }, 600));
  }
  // The defaults stand for a missing key: 0 would not do for the day, as it is a real stored value
  // (day 1).
  std::string Stored(const std::string& key) { return prefs().GetValueString(key, "<none>"); }
  int32_t StoredInt(const std::string& key) { return prefs().GetValueInt(key, -1); }

  int closed = 0;
};

TEST_F(BonusTest, SevenClaimsOnSevenDaysEndTheCycleAndTheNextGroupBegins) {
  Start(At(2026, 12, 28, 10));
  const int coinsOfDay[7] = {20, 40, 60, 80, 100, 120, 150};
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    // Ten o'clock each day lies past the 04:00 stored by the previous claim, so each day is due.
    // The run crosses the year: d = 4 is 1 January 2027.
    engine::Clock::Set(At(2026, 12, 28, 10).AddDays(d));
    ASSERT_TRUE(UIDailyBonus::IsDue());
    UIDailyBonus* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->curDay, d);
    EXPECT_EQ(panel->BonusGroup, 1);
    // Only days 1 to 6 have tiles; day 7 is the box. On d = 2, tiles 0 and 1 are claimed and gray
    // with no count, while tile 2 reads "x60".
    for (int t = 0; t < 6; ++t) {
      game::DayBonusItem* tile = panel->DayItems[static_cast<size_t>(t)].Get();
      EXPECT_EQ(On(tile->ClaimedGroup), t < d) << "tile " << t;
      EXPECT_EQ(tile->mIsGray, t < d);
      EXPECT_EQ(tile->DayTitleText->text(), "Day " + std::to_string(t + 1));
      EXPECT_EQ(tile->rewardCountText->text(), t < d ? "" : "x" + std::to_string(coinsOfDay[t]));
    }
    // The box of day 7 is the kind its row names (3 in the demo).
    EXPECT_TRUE(On(panel->BoxGroups[2]));
    EXPECT_FALSE(On(panel->BoxGroups[0]));
    EXPECT_EQ(panel->Day7Text->text(), "Day 7");
    if (d == 0) Shot("daily_bonus_day1");
    if (d == 6) Shot("daily_bonus_day7");
    const int64_t coins = UserInfor::Coin();
    Claim(panel, d == 6);
    EXPECT_EQ(UserInfor::Coin(), coins + coinsOfDay[d]);
    // The stored day is the zero-based index of the next claim: 1 after day 1, and back to 0 after
    // day 7 (7 % 7).
    EXPECT_EQ(StoredInt(PrefsConstantVar::BonusDay), (d + 1) % 7);
    const engine::DateTime next = At(2026, 12, 29, 4).AddDays(d);
    EXPECT_EQ(Stored(PrefsConstantVar::BonusTime), next.ToStoredString());
    EXPECT_FALSE(UIDailyBonus::IsDue());
  }
  EXPECT_EQ(StoredInt(PrefsConstantVar::BonusGroup), 2);
  engine::Clock::Set(At(2027, 1, 4, 10));
  UIDailyBonus* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->BonusGroup, 2);
  EXPECT_EQ(panel->curDay, 0);
  const int64_t coins = UserInfor::Coin();
  Claim(panel, false);
  // Group 2 pays 40 on its first day where group 1 paid 20, so the amount proves the new group's
  // rows are used.
  EXPECT_EQ(UserInfor::Coin(), coins + 40);
}

TEST_F(BonusTest, SkippedDaysContinueWithTheNextDayOfTheCycle) {
  Start(At(2026, 12, 28, 10), [&] {
    SetInt(PrefsConstantVar::BonusDay, 2);
    SetInt(PrefsConstantVar::BonusGroup, 1);
    // Due for six days, yet the cycle neither restarts nor jumps ahead: index 2 still means day 3.
    prefs().SetValueString(PrefsConstantVar::BonusTime, "22/12/2026 04:00:00", true);
  });
  UIDailyBonus* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->curDay, 2);
  EXPECT_TRUE(On(panel->DayItems[1]->ClaimedGroup));
  EXPECT_FALSE(On(panel->DayItems[2]->ClaimedGroup));
  Claim(panel, false);
  EXPECT_EQ(StoredInt(PrefsConstantVar::BonusDay), 3);
}

TEST_F(BonusTest, TheNextBonusIsDueAtTheNext0400) {
  struct Case {
    engine::DateTime claimed;
    const char* next;
    const char* countdown;
  };
  Start(At(2026, 12, 28, 3, 59));
  // A claim at 03:59 waits one minute for the same day's 04:00; one at exactly 04:00 already
  // belongs to the new day and waits a full 24 hours.
  for (const Case& c : {Case{At(2026, 12, 28, 3, 59), "28/12/2026 04:00:00", "00:01:00"},
                        Case{At(2026, 12, 28, 4, 0), "29/12/2026 04:00:00", "24:00:00"},
                        Case{At(2026, 12, 28, 10), "29/12/2026 04:00:00", "18:00:00"}}) {
    SCOPED_TRACE(c.next);
    // Clears what the previous case stored: the 29 December time from the second case would still
    // be ahead of the third case's clock.
    prefs().RemoveKey(PrefsConstantVar::BonusTime);
    engine::Clock::Set(c.claimed);
    // Frozen so that the frames run by Open cannot tick the countdown below the expected text.
    engine::Clock::SetFollowsFrames(false);
    UIDailyBonus* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TimeText->text(), c.countdown);
    Claim(panel, false);
    EXPECT_EQ(Stored(PrefsConstantVar::BonusTime), c.next);
    engine::Clock::SetFollowsFrames(true);
  }
}

TEST_F(BonusTest, AnUnreadableStoredTimeCountsAsDueAndTheHomeChainShowsTheBonus) {
  Start(
      At(2026, 12, 28, 10),
      [&] { prefs().SetValueString(PrefsConstantVar::BonusTime, "28-12-2026 4h", true); },
      /*realBonus=*/true);
  ASSERT_TRUE(Pump([&] { return Panel() != nullptr; }, 300));
  UIDailyBonus* panel = Panel();
  // Worked out from the clock, as the stored text gives no time to start from.
  EXPECT_EQ(panel->NextTime, At(2026, 12, 29, 4));
  EXPECT_EQ(panel->curDay, 0);
  // The back key leaves it open; only the claim closes it.
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(10);
  EXPECT_TRUE(Panel());
  ASSERT_TRUE(ui.TapObject(panel->ClaimBtn->gameObject()));
  // The game opened this panel itself, without the counting callback, so Claim would never see its
  // close.
  ASSERT_TRUE(Pump([&] { return !Panel(); }, 600));
  EXPECT_EQ(Stored(PrefsConstantVar::BonusTime), "29/12/2026 04:00:00");
}

TEST_F(BonusTest, StoredValuesOutsideTheTableFallBackToDayOneOfGroupOne) {
  struct Case {
    int32_t day, group;
    int32_t expectDay, expectGroup;
  };
  Start(At(2026, 12, 28, 10));
  // Day and group are corrected separately: 9 and -3 become day index 0 but keep their group,
  // while group 5 becomes 1 and keeps day index 4.
  for (const Case& c : {Case{9, 1, 0, 1}, Case{-3, 2, 0, 2}, Case{4, 5, 4, 1}, Case{0, 0, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.group));
    SetInt(PrefsConstantVar::BonusDay, c.day);
    SetInt(PrefsConstantVar::BonusGroup, c.group);
    UIDailyBonus* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->curDay, c.expectDay);
    EXPECT_EQ(panel->BonusGroup, c.expectGroup);
    // The corrected group is already stored on opening, before any claim.
    EXPECT_EQ(StoredInt(PrefsConstantVar::BonusGroup), c.expectGroup);
    Claim(panel, false);
    EXPECT_EQ(StoredInt(PrefsConstantVar::BonusDay), c.expectDay + 1);
  }
}

TEST_F(BonusTest, AfterTheLastGroupTheCycleWrapsToGroupOne) {
  Start(At(2026, 12, 28, 10), [&] {
    SetInt(PrefsConstantVar::BonusDay, 6);
    SetInt(PrefsConstantVar::BonusGroup, 2);
  });
  UIDailyBonus* panel = Open();
  ASSERT_TRUE(panel);
  const int64_t coins = UserInfor::Coin();
  Claim(panel, true);
  EXPECT_EQ(UserInfor::Coin(), coins + 300);
  // The claim just adds one, though group 3 has no rows; the next opening turns it into 1 and
  // stores that.
  EXPECT_EQ(StoredInt(PrefsConstantVar::BonusGroup), 3);
  engine::Clock::Set(At(2026, 12, 29, 10));
  panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->BonusGroup, 1);
  EXPECT_EQ(StoredInt(PrefsConstantVar::BonusGroup), 1);
}

TEST_F(BonusTest, AShortGroupFillsTheTilesItHasAndOffersNoBox) {
  Start(At(2026, 12, 28, 10), [&] {
    // The rows stand in the order 3, 1, 2, so file order would put 20 coins on day 3 instead of
    // 30.
    UseTable("DailyBonusData",
             "//,a short group\n*,ID,Group,mSort,mBox,rewardItemid,rewardCount\n"
             "*,103,1,3,1,1001,30\n*,101,1,1,1,1001,10\n*,102,1,2,9,1001,20\n");
    SetInt(PrefsConstantVar::BonusDay, 2);
  });
  UIDailyBonus* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->curDay, 2);  // rows sorted by mSort: the third is day 3
  EXPECT_EQ(panel->DayItems[2]->rewardCountText->text(), "x30");
  // Tiles 4 to 6 have no row and stay gray.
  for (int t = 3; t < 6; ++t) EXPECT_TRUE(panel->DayItems[static_cast<size_t>(t)]->mIsGray);
  for (auto& box : panel->BoxGroups) EXPECT_FALSE(On(box));
  Claim(panel, false);
  // Day 4 does not exist: the next opening offers day 1.
  EXPECT_EQ(StoredInt(PrefsConstantVar::BonusDay), 3);
  engine::Clock::Set(At(2026, 12, 29, 10));
  panel = Open();
  ASSERT_TRUE(panel);
  // The stored index 3 is past the three rows (0 to 2), so it falls back to 0.
  EXPECT_EQ(panel->curDay, 0);
}

TEST_F(BonusTest, KilledWithTheDaySevenBoxOpenNothingIsStoredAndTheBoxIsOfferedAgain) {
  Start(At(2026, 12, 28, 10), [&] { SetInt(PrefsConstantVar::BonusDay, 6); });
  UserInfor::SetCoin(10);
  Frames(2);  // committed
  const int64_t coins = UserInfor::Coin();
  using Keys = std::tuple<int64_t, int32_t, int32_t, std::string>;
  auto stored = [] {
    // A second store opened on the same file shows what reached the disk, not the values this
    // process holds in memory.
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return Keys{store.GetInt("Coin", -1), store.GetInt("BonusDay", -1),
                store.GetInt("BonusGroup", -1), store.GetString("BonusTime", "<none>")};
  };
  auto toBoxClaim = [&] {
    UIDailyBonus* panel = Open();
    ASSERT_TRUE(panel);
    panel->OnClickClaimBtn();
    ASSERT_TRUE(Pump([&] { return Box() && On(Box()->ClaimBtnGroup); }, 400));
  };
  InKilledChild([&] { toBoxClaim(); });
  // Opening the box alone pays nothing and moves neither the day nor the time.
  EXPECT_EQ(stored(), (Keys{coins, 6, 1, "<none>"}));
  InKilledChild([&] {
    toBoxClaim();
    Box()->OnClickClaimBtn();
    Frames(1);
  });
  // One frame after the claim, the coins, day, group and time are all on disk together: 150 more
  // coins, index 6 to 0, group 1 to 2.
  EXPECT_EQ(stored(), (Keys{coins + 150, 0, 2, "29/12/2026 04:00:00"}));
}

}  // namespace
}  // namespace testing_support
