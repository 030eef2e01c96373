// The mission panel on its real template over the home page: the rows of a stored day with the
// gain since the last opening animated, a claim paid through the upper reward box and the
// claimed row sinking, the reward preview, the back key during a claim, a day with fewer
// missions, and an app killed around the payment.

#include "screens/ui_mission.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "engine/input/input_driver.h"
#include "features/mission_controller.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "screens/ui_box.h"
#include "screens/ui_reward_tips_pop.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/killed_child.h"

namespace testing_support {
namespace {

using game::MissionController;
using game::MissionItem;
using game::UIMission;
using game::UserInfor;

// Rows 1 (find 10 items, box 1), 3 (magnifier twice, box 2), 5 (50 coins, box 3) and 9 (a
// challenge level, box 4): 3 of 10 shown last and 7 now; completed since the last showing;
// not started; claimed.
const char* const kDay =
    R"({"gruopList":[1,2,3,5,4],"curGroupindex":4,"TimeStr":"11/06/2026 04:00:00",)"
    R"("missiondic":{"1":{"missionid":"1","lastvalue":3,"curvalue":7,"curstate":0},)"
    R"("8":{"missionid":"3","lastvalue":1,"curvalue":2,"curstate":1},)"
    R"("10":{"missionid":"5","lastvalue":0,"curvalue":0,"curstate":0},)"
    R"("3":{"missionid":"9","lastvalue":1,"curvalue":1,"curstate":2}},)"
    R"("AutoShowPop":0,"sortKeys":[1,8,10,3]})";

class MissionPanelTest : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0));
    Returning(3);
    prefs().SetValueString(game::PrefsConstantVar::MissionSaveData, day, true);
    UserInfor::SetCoin(10);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    Boot();
    missions = MissionController::Instance();
    ASSERT_TRUE(missions && missions->curSaveData);
    ASSERT_FALSE(missions->SortMissionData.empty());
  }
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  UIMission* Open() {
    missions->ShowMissionUI([this] { ++closed; });
    auto* panel = manager->CachedPanel<UIMission>("MissionPanel");
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  MissionItem* Row(UIMission* panel, int i) { return panel->Itemslist[i].Get(); }
  float Bar(MissionItem* row) { return row->curSlider->value(); }
  std::string Count(MissionItem* row) { return row->SliderText->text(); }
  game::SaveMissionData Stored() {
    auto r = game::MessageParser::ParseMessage<game::SaveMissionData>(
        prefs().GetValueString(game::PrefsConstantVar::MissionSaveData, ""), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(game::SaveMissionData{});
  }
  // Runs the open box to its offer (a coin box offers the video multiplier, with the plain
  // claim fading in under it) and claims it without a video.
  game::UIBox* Box() { return manager->CachedPanel<game::UIBox>("TopBoxPanel"); }
  bool Offered() {
    game::UIBox* box = Box();
    return box && (Shown(box->ClaimBtnGroup) ||
                   (Shown(box->ClaimTextGroup) && box->ClaimTextGroup->interactable));
  }
  void ClaimTheBox() {
    ASSERT_TRUE(Pump([&] { return Offered(); }, 400));
    game::UIBox* box = Box();
    ASSERT_TRUE(ui.TapObject(Shown(box->ClaimBtnGroup) ? box->ClaimBtn->gameObject()
                                                       : box->ClaimTextBtn->gameObject()));
  }

  std::string day = kDay;
  MissionController* missions = nullptr;
  int closed = 0;
};

TEST_F(MissionPanelTest, RowsShowTheirMissionsAndAnimateTheGainSinceTheLastShowing) {
  UIMission* panel = Open();
  ASSERT_NE(panel, nullptr);
  MissionItem* find = Row(panel, 0);
  MissionItem* magnifier = Row(panel, 1);
  MissionItem* coins = Row(panel, 2);
  MissionItem* claimed = Row(panel, 3);
  EXPECT_EQ(find->DecText->text(), "Find 10 items in Classic levels");
  EXPECT_EQ(coins->DecText->text(), "Collect 50 coins");
  // The gain waits half a second, then fills in 0.3 s while the count rises with it.
  EXPECT_NEAR(Bar(find), 0.37f, 1e-4);
  EXPECT_EQ(Count(find), "3/10");
  // Completed since: shown as running first.
  EXPECT_FALSE(magnifier->claimGroup->gameObject()->activeSelf());
  EXPECT_EQ(Count(magnifier), "1/2");
  EXPECT_EQ(Bar(coins), 0.0f);
  EXPECT_EQ(Count(coins), "0/50");
  EXPECT_TRUE(Shown(claimed->finishGroup));
  EXPECT_TRUE(Shown(claimed->openBoxGroup));
  EXPECT_FALSE(Shown(claimed->boxGroup));
  EXPECT_TRUE(Shown(panel->TimeGroup));
  EXPECT_EQ(panel->TimeText->text().substr(0, 6), "15:59:");  // booting took two seconds
  const std::string countdown = panel->TimeText->text();
  // The gains count as seen at once.
  for (const auto& [type, info] : Stored().missiondic) EXPECT_EQ(info.lastvalue, info.curvalue);

  Seconds(0.45f);
  EXPECT_NEAR(Bar(find), 0.37f, 1e-4);
  Seconds(0.2f);
  const float mid = Bar(find);
  EXPECT_GT(mid, 0.38f);
  EXPECT_LT(mid, 0.72f);
  Shot("mission_panel_progress");
  Seconds(0.3f);
  EXPECT_NEAR(Bar(find), 0.73f, 1e-4);
  EXPECT_EQ(Count(find), "7/10");
  EXPECT_EQ(Count(magnifier), "2/2");
  ASSERT_TRUE(magnifier->claimGroup->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(magnifier->claimGroup));
  Seconds(0.4f);
  EXPECT_NEAR(magnifier->ClaimAnimaTra->localScale().x, 1, 1e-3);  // the claim popped in
  EXPECT_NE(panel->TimeText->text(), countdown);                   // the countdown runs
  Shot("mission_panel_claimable");

  // Closed and opened again: nothing left to animate.
  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return closed == 1; }, 60));
  EXPECT_FALSE(panel->isShow);
  Open();
  EXPECT_NEAR(Bar(find), 0.73f, 1e-4);
  EXPECT_TRUE(magnifier->claimGroup->gameObject()->activeSelf());
}

TEST_F(MissionPanelTest, AClaimPaysThroughTheTopBoxAndTheRowSinksToTheBottom) {
  UIMission* panel = Open();
  Seconds(1.2f);
  MissionItem* magnifier = Row(panel, 1);
  const engine::Vec3 lastSlot = Row(panel, 3)->transform()->localPosition();
  const engine::Vec3 slot1 = magnifier->transform()->localPosition();
  const engine::Vec3 slot2 = Row(panel, 2)->transform()->localPosition();
  // A running row's claim does nothing.
  Row(panel, 0)->OnClickClaim();
  EXPECT_TRUE(panel->CanClaim());

  ASSERT_TRUE(ui.TapObject(magnifier->ClaimBtn->gameObject()));
  ASSERT_NE(Box(), nullptr);
  EXPECT_TRUE(Box()->IsOpen());
  EXPECT_FALSE(magnifier->claimGroup->gameObject()->activeSelf());
  // The back key and the close button wait for the claim.
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  panel->OnClickClose();
  Frames(2);
  EXPECT_TRUE(panel->isShow);
  // Nothing is recorded until the box pays.
  EXPECT_EQ(missions->getMissionInfoByType(8)->curstate, 1);
  Seconds(0.3f);
  EXPECT_TRUE(Shown(magnifier->finishGroup));  // the box has started to fly: the row opens
  EXPECT_TRUE(Shown(magnifier->openBoxGroup));
  ClaimTheBox();
  // Row 3's reward: 20 coins and a magnifier, paid with the claim in the same call.
  EXPECT_EQ(UserInfor::Coin(), 30);
  EXPECT_EQ(missions->getMissionInfoByType(8)->curstate, 2);
  EXPECT_EQ(Stored().sortKeys, (std::vector<int32_t>{1, 10, 3, 8}));
  // The coins paid count towards the coin mission.
  EXPECT_EQ(missions->getMissionInfoByType(10)->curvalue, 20);

  ASSERT_TRUE(Pump([&] { return !Box()->IsOpen(); }, 400));
  EXPECT_EQ(Count(Row(panel, 2)), "20/50");  // refreshed after the box
  // The finished stamp, then the rows below move up and the claimed row takes the last slot.
  Seconds(0.5f);
  Seconds(0.4f);
  EXPECT_NEAR(Row(panel, 2)->transform()->localPosition().y, slot1.y, 0.5f);
  EXPECT_NEAR(Row(panel, 3)->transform()->localPosition().y, slot2.y, 0.5f);
  EXPECT_NEAR(magnifier->transform()->localPosition().y, lastSlot.y, 0.5f);
  Shot("mission_panel_claimed");
  panel->OnClickClose();
  ASSERT_TRUE(Pump([&] { return closed == 1; }, 60));

  // The next opening lays the rows out in the stored order without moving them.
  Open();
  EXPECT_EQ(Row(panel, 3)->curData->ID, "3");
  EXPECT_NEAR(Row(panel, 3)->transform()->localPosition().y, lastSlot.y, 0.5f);
  EXPECT_TRUE(Shown(Row(panel, 3)->finishGroup));
}

TEST_F(MissionPanelTest, TheBoxPreviewOpensClosesAndMovesBetweenRows) {
  UIMission* panel = Open();
  Seconds(1.2f);
  Row(panel, 0)->OnClickBox();
  auto* tips = panel->gameObject()->GetComponentInChildren<game::UIRewardTipsPop>(true);
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->tipsInfoPopUp->IsShowTips);
  Seconds(0.4f);
  Shot("mission_panel_preview");
  Row(panel, 0)->OnClickBox();  // the same box again closes it
  EXPECT_FALSE(tips->tipsInfoPopUp->IsShowTips);
  Seconds(0.4f);
  Row(panel, 0)->OnClickBox();
  Row(panel, 2)->OnClickBox();  // another row's box moves it there
  EXPECT_TRUE(tips->tipsInfoPopUp->IsShowTips);
  EXPECT_EQ(tips->currRewardItemsCount, 2);  // 30 coins and a time tool
}

class KilledClaimTest : public MissionPanelTest {};

TEST_F(KilledClaimTest, AnAppKilledWithTheBoxOpenLeavesTheMissionClaimableAndPaysOnce) {
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    auto r = game::MessageParser::ParseMessage<game::SaveMissionData>(
        store.GetString(game::PrefsConstantVar::MissionSaveData, ""), "test");
    const int32_t state = r ? r->missiondic.find(8)->second.curstate : -1;
    return std::pair{static_cast<int32_t>(store.GetInt("Coin", -1)), state};
  };
  auto claimOpen = [&] {
    UIMission* panel = Open();
    Seconds(1.2f);
    ASSERT_TRUE(ui.TapObject(Row(panel, 1)->ClaimBtn->gameObject()));
    ASSERT_TRUE(Pump([&] { return Offered(); }, 400));
  };
  Frames(2);
  // Killed with the box open: nothing paid, the mission still to claim.
  InKilledChild([&] { claimOpen(); });
  EXPECT_EQ(stored(), std::pair(10, 1));
  // Killed a frame after the box's claim: paid and recorded together.
  InKilledChild([&] {
    claimOpen();
    ClaimTheBox();
    Frames(1);
  });
  EXPECT_EQ(stored(), std::pair(30, 2));
}

class FewerMissionsTest : public MissionPanelTest {
 protected:
  void SetUp() override {
    day = R"({"gruopList":[1,2,3,5,4],"curGroupindex":4,"TimeStr":"11/06/2026 04:00:00",)"
          R"("missiondic":{"1":{"missionid":"1","lastvalue":0,"curvalue":10,"curstate":1},)"
          R"("9":{"missionid":"4","lastvalue":0,"curvalue":0,"curstate":0}},)"
          R"("AutoShowPop":0,"sortKeys":[1,9]})";
    MissionPanelTest::SetUp();
  }
};

TEST_F(FewerMissionsTest, ADayOfTwoMissionsShowsTwoRowsAndTheLastSlotIsTheSecond) {
  UIMission* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Row(panel, 0)->gameObject()->activeSelf());
  EXPECT_TRUE(Row(panel, 1)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(panel, 2)->gameObject()->activeSelf());
  EXPECT_FALSE(Row(panel, 3)->gameObject()->activeSelf());
  const engine::Vec3 second = Row(panel, 1)->transform()->localPosition();
  Seconds(1.2f);
  ASSERT_TRUE(ui.TapObject(Row(panel, 0)->ClaimBtn->gameObject()));
  ClaimTheBox();
  ASSERT_TRUE(Pump([&] { return !Box()->IsOpen(); }, 400));
  Seconds(1.0f);
  EXPECT_NEAR(Row(panel, 0)->transform()->localPosition().y, second.y, 0.5f);
  EXPECT_TRUE(panel->CanClaim());
}

}  // namespace
}  // namespace testing_support
