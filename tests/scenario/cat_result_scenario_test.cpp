// A player finishes a cat level on the demo world, tapping every cat through the camera: the
// cat result opens, counts the level, presents the cat that this win completes, fills the
// level box, opens the cat box over it, and the player goes on to the next cat level.

#include <gtest/gtest.h>

#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "menu/ui_cat_new.h"
#include "screens/cat_box_slider_ui.h"
#include "screens/ui_cat_box.h"
#include "screens/ui_cat_result.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UserInfor;

class CatResultScenario : public GameSceneScenario {
 protected:
  template <class T>
  T* Open(const char* name) const {
    T* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeSelf() ? p : nullptr;
  }
};

TEST_F(CatResultScenario, AFinishedCatLevelShowsTheCatResultThenTheCatBoxAndGoesOn) {
  Returning(3);
  UserInfor::SetCatLevel(3);
  game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  Boot();
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(30);
  DeclineEventInvitation();
  const int64_t coins = UserInfor::Coin();
  auto cat = game::DataManager::GetCatLevelDataByID(3);
  ASSERT_TRUE(cat);
  director->StartCatLevel(cat, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  ASSERT_EQ(director->curGameType, GameType::FindCat);
  Frames(30);
  TapEveryItem();
  ASSERT_EQ(map->AllFindCount, map->AllCount);

  game::UICatResult* result = nullptr;
  ASSERT_TRUE(Pump([&] { return (result = Open<game::UICatResult>("CatResultPanel")); }, 600));
  // The level is counted and the box it fills paid before anything moves.
  EXPECT_EQ(UserInfor::CatLevel(), 4);
  EXPECT_EQ(UserInfor::Coin(), coins + 50);
  Frames(30);
  Shot("cat_scenario_result");

  // The cat card first; a tap on it lets the box bar fill and the cat box open.
  game::UICatNew* card = nullptr;
  ASSERT_TRUE(Pump([&] { return (card = Open<game::UICatNew>("CatNewShowPanel")); }, 400));
  ASSERT_TRUE(Pump([&] { return card->CanClick; }, 200));
  ASSERT_TRUE(ui.TapObject(card->TapBtn->gameObject()));
  game::UICatBox* box = nullptr;
  ASSERT_TRUE(Pump([&] { return (box = Open<game::UICatBox>("CatBoxPanel")); }, 900));
  ASSERT_TRUE(Pump([&] { return box->ClaimTextGroup->alpha > 0.99f; }, 400));
  Shot("cat_scenario_box");
  ASSERT_TRUE(ui.TapObject(box->ClaimTextBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !Open<game::UICatBox>("CatBoxPanel"); }, 200));
  EXPECT_EQ(UserInfor::Coin(), coins + 50);  // the plain claim adds nothing to the paid box

  // The way on: the next cat level, behind the cloud.
  ASSERT_TRUE(Pump([&] { return result->CanClick; }, 200));
  EXPECT_EQ(result->curCatBoxSlider->CurSliderText->text(), "0/3");
  EXPECT_EQ(result->NextText->text(), "Level 4");
  Shot("cat_scenario_way_on");
  ASSERT_TRUE(ui.TapObject(result->NextBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing() && director->curCatLevelData->ID == 4; }));
  EXPECT_FALSE(manager->CachedPanel<game::UICatResult>("CatResultPanel"));
}

}  // namespace
}  // namespace testing_support
