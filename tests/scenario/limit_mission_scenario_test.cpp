// A limit mission as a player lives it: in a Find level they spot the glowing star, the offer
// of a bonus map opens with its countdown, they go, read its rules, find every item of the
// bonus map by tapping them, watch the video for the reward and land back in their Find level.

#include <gtest/gtest.h>

#include "engine/data/kv_store.h"
#include "tests/support/limit_mission_fixture.h"

namespace testing_support {
namespace {

using game::UserInfor;

using LimitMissionScenario = LimitMissionFixture;

TEST_F(LimitMissionScenario, AStarFoundInAFindLevelLeadsThroughTheBonusMapToItsRewardAndBack) {
  PlayFindLevel();
  const int32_t findsBefore = map->AllFindCount;
  FindTheItem();
  EXPECT_TRUE(Shown(Popup()->NormalGroup));
  EXPECT_TRUE(Button()->IsShown());

  GoToBonusMap();
  game::UILimitMissionStartInfo* rules = Rules();
  EXPECT_EQ(rules->titleText->text(), "Balloon Hunt");
  EXPECT_NE(rules->infoText->text().find("90"), std::string::npos);
  EXPECT_NE(rules->infoText->text().find(std::to_string(map->AllCount)), std::string::npos);
  ASSERT_TRUE(rules->OtherImage->sprite());
  EXPECT_NE(rules->OtherImage->sprite()->name.find("Rule_Bg"), std::string::npos);
  EXPECT_FALSE(Shown(Screen()->HomeGroup));
  EXPECT_TRUE(Shown(Screen()->BackGroup));
  Shot("limit_mission_rules");
  StartBonusMap();
  EXPECT_TRUE(Screen()->IsShowLimitTime);

  // Every item of the bonus map, tapped where it is drawn.
  Shot("limit_mission_bonus_map");
  TapEveryItem();
  ASSERT_EQ(map->AllFindCount, map->AllCount);
  ASSERT_TRUE(Pump([&] { return Popup()->isShow && Popup()->IsFinish; }, 300));
  Frames(90);
  EXPECT_TRUE(Shown(Popup()->GiveUpGroup));
  EXPECT_FALSE(limits->SaveMissionDic.find(kLevel)->second.isOpen);

  ASSERT_TRUE(Tap(Popup()->VideoBtn.Get()));
  Answer(true);
  EXPECT_EQ(UserInfor::Coin(), 50);
  ASSERT_TRUE(Pump([&] { return BackInFindLevel(); }));
  Frames(30);
  // The Find level again, with its progress, the window closed and the other star waiting.
  EXPECT_EQ(director->curLevelData->ID, kLevel);
  EXPECT_GE(map->AllFindCount, findsBefore);
  EXPECT_FALSE(Button()->IsShown());
  EXPECT_EQ(map->AllLimitMissionItems.size(), 1u);
  EXPECT_EQ(StoredRecord(engine::KeyValueStore::Shared()), std::pair(0, false));
  EXPECT_EQ(UserInfor::Coin(), 50);
  Shot("limit_mission_back");
}

}  // namespace
}  // namespace testing_support
