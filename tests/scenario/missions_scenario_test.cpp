// A day of daily missions as a player lives it: a returning player starts a classic level with
// today's missions, finds items by tapping them until the "find 10 items" mission is done, sees
// the hint on the level screen's mission button, opens the panel from it, claims the box and
// plays on.

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/clock.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "screens/mission_menu_item.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_mission.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::MissionController;

class MissionsScenario : public GameSceneScenario {
 protected:
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
};

TEST_F(MissionsScenario, ADayOfPlayCompletesAMissionFromRealFindsAndThePlayerClaimsIt) {
  engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 9, 0, 0));
  Returning(2);
  // Today's draw: find 10 items, use the magnifier twice, collect 50 coins, finish a challenge.
  prefs().SetValueString(
      game::PrefsConstantVar::MissionSaveData,
      R"({"gruopList":[1,2,3,5,4],"curGroupindex":4,"TimeStr":"11/06/2026 04:00:00",)"
      R"("missiondic":{"1":{"missionid":"1","lastvalue":0,"curvalue":0,"curstate":0},)"
      R"("8":{"missionid":"3","lastvalue":0,"curvalue":0,"curstate":0},)"
      R"("10":{"missionid":"5","lastvalue":0,"curvalue":0,"curstate":0},)"
      R"("3":{"missionid":"9","lastvalue":0,"curvalue":0,"curstate":0}},)"
      R"("AutoShowPop":0,"sortKeys":[1,8,10,3]})",
      true);
  game::UserInfor::SetCoin(10);
  game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  Boot();
  MissionController* missions = MissionController::Instance();
  ASSERT_TRUE(missions && missions->isHaveMission());

  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  director->StartLevel(level, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(60);
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  game::MissionMenuItem* button = game::MissionMenuItem::OfLevelScreen();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsShown());
  EXPECT_TRUE(Shown(button->curGroup));
  EXPECT_FALSE(Shown(button->TipsGroup));

  // Ten finds, each tapped where the item is drawn; the tenth with the item panel folded.
  ASSERT_GE(map->AllCount, 10);
  bool folded = false;
  while (map->AllFindCount < 10) {
    if (map->AllFindCount == 9 && !folded) {
      ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
      Frames(40);
      ASSERT_TRUE(screen->isInFolder);
      folded = true;
    }
    const int32_t before = map->AllFindCount;
    std::vector<engine::Ref<engine::GameObject>> unfound(map->AllItems.begin(),
                                                         map->AllItems.end());
    for (const auto& ref : unfound) {
      if (!ref || map->AllFindCount >= 10) continue;
      TapItem(ref.Get());
      if (map->AllFindCount > before) break;
    }
    ASSERT_GT(map->AllFindCount, before) << "no item could be found by a tap";
  }
  const game::MissionInfo* find = missions->getMissionInfoByType(1);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->curvalue, 10);
  EXPECT_EQ(find->curstate, 1);
  // Folded away, the button slides out to show its hint, and back a second later.
  Frames(32);
  EXPECT_NEAR(button->PosAnimaRoot->localPosition().x, button->hintOffsetX, 0.5f);
  EXPECT_TRUE(Shown(button->TipsGroup));  // the hint on the button
  Shot("mission_button_hint");
  Frames(100);
  EXPECT_NEAR(button->PosAnimaRoot->localPosition().x, 0, 0.5f);
  ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
  Frames(40);

  // The button opens the panel over the paused level.
  ASSERT_TRUE(ui.TapObject(button->curBtn->gameObject()));
  auto* panel = manager->CachedPanel<game::UIMission>("MissionPanel");
  ASSERT_TRUE(panel && panel->isShow);
  EXPECT_FALSE(screen->CanClickBtn());
  EXPECT_FALSE(game::CameraController::Instance()->IsMapCanChange);
  Frames(80);
  Shot("mission_panel_over_level");
  game::MissionItem* row = panel->Itemslist[0].Get();
  ASSERT_EQ(row->curData->ID, "1");
  EXPECT_EQ(row->SliderText->text(), "10/10");
  ASSERT_TRUE(ui.TapObject(row->ClaimBtn->gameObject()));
  auto* box = manager->CachedPanel<game::UIBox>("TopBoxPanel");
  ASSERT_NE(box, nullptr);
  // A coin box offers the video multiplier; the plain claim fades in under it.
  ASSERT_TRUE(
      Pump([&] { return Shown(box->ClaimTextGroup) && box->ClaimTextGroup->interactable; }, 400));
  Shot("mission_box_over_level");
  ASSERT_TRUE(ui.TapObject(box->ClaimTextBtn->gameObject()));
  EXPECT_EQ(game::UserInfor::Coin(), 40);
  EXPECT_EQ(missions->getMissionInfoByType(1)->curstate, 2);
  EXPECT_EQ(missions->getMissionInfoByType(10)->curvalue, 30);  // the paid coins count too
  ASSERT_TRUE(Pump([&] { return !box->IsOpen() && panel->CanClaim(); }, 600));
  // The claimed row went to the bottom; the hint is gone, the button stays for the others.
  EXPECT_EQ(missions->SortMissionData.back()->ID, "1");
  EXPECT_FALSE(Shown(button->TipsGroup));
  EXPECT_TRUE(button->IsShown());

  ASSERT_TRUE(ui.TapObject(panel->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !panel->isShow; }, 60));
  Frames(2);
  EXPECT_TRUE(screen->CanClickBtn());
  EXPECT_TRUE(game::CameraController::Instance()->IsMapCanChange);
  // Play goes on and keeps counting; the claimed mission takes no more.
  const int32_t found = map->AllFindCount;
  for (const auto& ref :
       std::vector<engine::Ref<engine::GameObject>>(map->AllItems.begin(), map->AllItems.end())) {
    if (map->AllFindCount > found) break;
    if (ref) TapItem(ref.Get());
  }
  EXPECT_GT(map->AllFindCount, found);
  EXPECT_EQ(missions->getMissionInfoByType(1)->curvalue, 10);
  auto stored = game::MessageParser::ParseMessage<game::SaveMissionData>(
      prefs().GetValueString(game::PrefsConstantVar::MissionSaveData, ""), "test");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->missiondic.find(1)->second.curstate, 2);
  EXPECT_EQ(stored->sortKeys.back(), 1);
}

}  // namespace
}  // namespace testing_support
