// The login bonus over a design table that leaves the stored group, or every group, without
// a row: the bonus does not show, the home chain goes on, nothing is paid and it is logged.

#include <gtest/gtest.h>

#include <string>

#include "foundation/user_infor.h"
#include "tests/menu/daily_windows_fixture.h"

namespace testing_support {
namespace {

using game::PrefsConstantVar;
using game::UIDailyBonus;

class EmptyBonusTest : public DailyWindowsTest {
 protected:
  bool Logged(const std::string& text) const {
    for (auto& [channel, line] : console->Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  bool PanelShown() const {
    auto* p = manager->CachedPanel<UIDailyBonus>("DailyBonusPanel");
    return p && p->gameObject()->activeInHierarchy();
  }
};

TEST_F(EmptyBonusTest, AGroupWithNoRowsShowsNoBonusAndTheHomeChainGoesOn) {
  const char* const noRowsLine = "Login bonus: no DailyBonusData rows in group 1";
  // Only group 2 has rows; the stored cycle is in group 1, which has none (nor does the
  // fallback to group 1).
  Start(
      At(2026, 12, 28, 10),
      [&] {
        UseTable("DailyBonusData",
                 "//,group 2 only\n*,ID,Group,mSort,mBox,rewardItemid,rewardCount\n"
                 "*,201,2,1,1,1001,40\n*,202,2,2,1,1001,60\n");
        prefs().SetValueInt(PrefsConstantVar::BonusGroup, 1, true);
        prefs().SetValueInt(PrefsConstantVar::BonusDay, 3, true);
        game::UserInfor::SetCoin(10);
      },
      /*realBonus=*/true);
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(30);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Logged(noRowsLine));
  EXPECT_EQ(game::UserInfor::Coin(), 10);
  EXPECT_EQ(prefs().GetValueInt(PrefsConstantVar::BonusDay, -1), 3);  // the cycle is kept
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::BonusTime, "<none>"), "<none>");
  Shot("daily_bonus_no_rows_home");

  // A table with no row at all: asked directly, the bonus answers at once and shows nothing.
  UseTable("DailyBonusData", "//,no rows\n*,ID,Group,mSort,mBox,rewardItemid,rewardCount\n");
  auto* panel = manager->GetPanel<UIDailyBonus>("DailyBonusPanel");
  ASSERT_NE(panel, nullptr);
  int closed = 0;
  panel->ShowUI([&] { ++closed; });
  Frames(3);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(game::UserInfor::Coin(), 10);
}

}  // namespace
}  // namespace testing_support
