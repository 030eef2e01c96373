/*
 * Boots the game on a scripted host and checks what a start decides from stored values: forced
 * adverts, the banner state and height, the native banner request and the level order. The
 * table-driven tests reset the runtime and close the shared store for each row, write that row's
 * values, and only then boot, because the start reads them. Rows clean up the keys or flags that
 * would otherwise reach the next row.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/data_manager.h"
#include "foundation/game_setting_data.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "interface/ui_banner.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

class StartupTest : public PanelTest {
 protected:
  // Kept as a member so that a test can read the call counts of the same host it installed.
  std::shared_ptr<engine::ScriptedHost> host = std::make_shared<engine::ScriptedHost>();
  void SetUp() override {
    PanelTest::SetUp();
    engine::Host::Install(host);
  }
  game::PlayerprefsManager* prefs() { return game::PlayerprefsManager::Instance(); }
};

// Once per install, with the cat mode on, a player past the first tutorial gets forced ads.
TEST_F(StartupTest, CatAdvertisingRuleRunsOncePerInstall) {
  struct Case {
    bool catMode;
    int32_t checked;  // stored "CheckCatAdOnce"
    bool tutorialOwed;
    bool forced;
    int32_t checkedAfter;
  };
  // The second row spends the single check without forcing anything: the tutorial is still owed,
  // yet the stored 0 becomes 1. With the cat mode off the 0 stays.
  const Case cases[] = {
      {true, 0, false, true, 1},
      {true, 0, true, false, 1},
      {true, 1, false, false, 1},
      {false, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    engine::KeyValueStore::CloseShared();
    engine::Host::Install(host);
    game::UserInfor::SetIsLocalVersionB(c.catMode);
    prefs()->SetValueInt("CheckCatAdOnce", c.checked, true);
    prefs()->SetValueBool("Tutorial", c.tutorialOwed, true);
    Boot();
    EXPECT_EQ(game::UserInfor::ForceShowBanner(), c.forced) << c.catMode << c.checked;
    EXPECT_EQ(game::UserInfor::ForceShowInter(), c.forced);
    EXPECT_EQ(prefs()->GetValueInt("CheckCatAdOnce", 0), c.checkedAfter);
    prefs()->RemoveKey("CheckCatAdOnce");
    // The first row turns both flags on and the second expects them off, so they must not carry
    // over.
    game::UserInfor::SetForceShowBanner(false);
    game::UserInfor::SetForceShowInter(false);
  }
}

TEST_F(StartupTest, BannerModeAtStartFollowsTheDirectorAndTheCatMode) {
  struct Case {
    bool catMode;
    int32_t catLevel;
    int32_t state;
  };
  const Case cases[] = {{false, 1, 1}, {true, 1, 0}, {true, 10, 1}};
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    engine::KeyValueStore::CloseShared();
    engine::Host::Install(host);
    game::UserInfor::SetIsLocalVersionB(c.catMode);
    game::UserInfor::SetCatLevel(c.catLevel);
    // Marks the once-per-install check as done, which keeps forced adverts out of the banner
    // result.
    prefs()->SetValueInt("CheckCatAdOnce", 1, true);
    Boot();
    EXPECT_EQ(game::UIBanner::state, c.state) << c.catMode << " " << c.catLevel;
    // Tests both directions: the height must be 30 in state 0 and must differ from 30 in state 1.
    EXPECT_EQ(game::GameDefine::BannerHeight == 30, c.state == 0);
  }
}

TEST_F(StartupTest, StartShowAsksForTheNativeBannerWhenAllowed) {
  game::UIManager* m = Boot();
  game::UserInfor::SetCatLevel(1);
  m->StartShow();
  // At level 1 no banner is requested, but the start sequence still finishes and sets its flag.
  EXPECT_EQ(host->CallCount("internalShowAdsBanner"), 0u);
  EXPECT_TRUE(m->AfterShowInit);
  game::UserInfor::SetCatLevel(12);
  m->StartShow();
  EXPECT_EQ(host->CallCount("internalShowAdsBanner"), 1u);
}

TEST_F(StartupTest, LevelOrderFromStoreElseFromTheTable) {
  const std::string key = "LevelSortData";
  auto row = game::DataManager::GetLevelSortDataByID(1);
  ASSERT_TRUE(row && row->GetLevelSort());
  // A copy, so the expected values do not depend on the row surviving the resets in the loop.
  const std::vector<int32_t> table = *row->GetLevelSort();
  ASSERT_GE(table.size(), 2u);
  struct Case {
    const char* stored;
    int32_t progress;
    int32_t level;  // 0: the table's entry for that progress
  };
  const Case cases[] = {
      {"[3,1,2]", 1, 3}, {"[3,1,2]", 4, 4},  // past the list: itself
      {"1#2#3", 2, 0},                       // the identity text of an earlier start does not parse
      {"", 2, 0},        {"", 999, 999},
  };
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    engine::KeyValueStore::CloseShared();
    if (*c.stored) prefs()->SetValueString(key, c.stored, true);
    Boot();
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // Progress counts from 1, so progress 2 reads table[1]; this is why the table needs at least
    // two entries.
    int32_t expected = c.level ? c.level : table[c.progress - 1];
    EXPECT_EQ(gm->GetLevelID(c.progress), expected) << c.stored;
    if (c.level == 0) {
      // Falling back to the table also writes it to the store, replacing text that did not parse.
      EXPECT_EQ(prefs()->GetValueString(key, ""), game::MessageParser::ParseToString(table));
    }
    prefs()->RemoveKey(key);
  }
}

}  // namespace
}  // namespace testing_support
