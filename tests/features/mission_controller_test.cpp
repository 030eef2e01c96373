#include "features/mission_controller.h"

#include <gtest/gtest.h>

#include "engine/data/clock.h"
#include "engine/ui/canvas_group.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "menu/menu_controller.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::MissionSaveData; }

class MissionSaveTest : public SaveTest {
 protected:
  SaveMissionData StoredRecord() {
    auto r = MessageParser::ParseMessage<SaveMissionData>(Stored(Key()), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(SaveMissionData{});
  }
  // The demo table: group 1 holds rows 1 to 4, group 2 rows 5 to 8.
  static void ExpectOneMissionPerGroup(const MissionController& c) {
    const auto& save = *c.curSaveData;
    ASSERT_EQ(save.missiondic.size(), 2u);
    ASSERT_EQ(c.CurMissionDic.size(), 2u);
    std::vector<int32_t> groups;
    for (const auto& [type, info] : save.missiondic) {
      auto row = c.CurMissionDic.find(type)->second;
      EXPECT_EQ(row->ID, info.missionid);
      EXPECT_EQ(row->mMissionType, type);
      EXPECT_EQ(info.curvalue, 0);
      EXPECT_EQ(info.curstate, 0);
      groups.push_back(row->GroupID);
    }
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<int32_t>{1, 2}));
    // Display order: box class, then type with the cat mission first.
    ASSERT_EQ(c.SortMissionData.size(), save.sortKeys.size());
    for (size_t i = 0; i < save.sortKeys.size(); ++i)
      EXPECT_EQ(c.SortMissionData[i]->mMissionType, save.sortKeys[i]);
    for (size_t i = 1; i < c.SortMissionData.size(); ++i)
      EXPECT_LE(c.SortMissionData[i - 1]->mBox, c.SortMissionData[i]->mBox);
  }
};

TEST_F(MissionSaveTest, FirstStartDrawsADayUntilFourOClockAndShowsTheMenuButton) {
  engine::Clock::Set(D(2025, 6, 10, 3, 59, 59));
  UserInfor::SetLevel(2);
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<MenuController>();
  menu->MissionGroup = engine::GameObject::Create("Mission")->AddComponent<engine::CanvasGroup>();
  menu->MissionTipsGroup = engine::GameObject::Create("Tips")->AddComponent<engine::CanvasGroup>();
  menu->MissionTipsGroup->alpha = 1;
  auto* c = Make<MissionController>();
  c->PreLoadSaveData();

  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->AutoShowPop, 1);
  EXPECT_EQ(c->curSaveData->TimeStr, "10/06/2025 04:00:00");
  EXPECT_EQ(c->NextTime, D(2025, 6, 10, 4, 0, 0));
  EXPECT_EQ(c->curSaveData->gruopList.size(), 2u);
  EXPECT_EQ(c->curSaveData->curGroupindex, 0);  // four draws over two groups
  ExpectOneMissionPerGroup(*c);
  EXPECT_EQ(Stored(Key()), MessageParser::ParseToString(*c->curSaveData));
  EXPECT_TRUE(c->isHaveMission());
  EXPECT_FALSE(c->IsShowMissionTips());
  EXPECT_EQ(menu->MissionGroup->alpha, 1.0f);
  EXPECT_EQ(menu->MissionTipsGroup->alpha, 0.0f);

  // At 04:00 exactly the next draw runs until tomorrow; a player on level 1 has no missions.
  engine::Clock::Set(D(2025, 6, 10, 4, 0, 0));
  UserInfor::SetLevel(1);
  c->PreLoadSaveData();
  EXPECT_EQ(c->curSaveData->TimeStr, "11/06/2025 04:00:00");
  EXPECT_FALSE(c->isHaveMission());
  EXPECT_EQ(menu->MissionGroup->alpha, 0.0f);
}

TEST_F(MissionSaveTest, TodaysStoredMissionsAreReadBackInTheirOrder) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  UserInfor::SetLevel(3);
  const std::string text =
      R"({"gruopList":[2,1],"curGroupindex":1,"TimeStr":"11/06/2025 04:00:00",)"
      R"("missiondic":{"9":{"missionid":"6","lastvalue":1,"curvalue":2,"curstate":1},)"
      R"("1":{"missionid":"1","lastvalue":0,"curvalue":4,"curstate":0}},)"
      R"("AutoShowPop":0,"sortKeys":[9,1]})";
  Store(Key(), text);
  auto* c = Make<MissionController>();
  c->PreLoadSaveData();
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(MessageParser::ParseToString(*c->curSaveData), text);
  EXPECT_EQ(Stored(Key()), text);
  ASSERT_EQ(c->SortMissionData.size(), 2u);
  EXPECT_EQ(c->SortMissionData[0]->ID, "6");
  EXPECT_EQ(c->SortMissionData[1]->ID, "1");
  EXPECT_EQ(c->CurMissionDic.find(9)->second->ID, "6");
  ASSERT_TRUE(c->getMissionInfoByType(1));
  EXPECT_EQ(c->getMissionInfoByType(1)->curvalue, 4);
  EXPECT_EQ(c->getMissionInfoByType(8), nullptr);
  EXPECT_TRUE(c->IsShowMissionTips());
  EXPECT_FALSE(c->IsMissionFinished());
  EXPECT_EQ(c->GetRemainingTime(), engine::TimeSpan::FromHours(16));
}

TEST_F(MissionSaveTest, AnExpiredDayIsRedrawnKeepingTheRotationWhileTheGroupCountHolds) {
  engine::Clock::Set(D(2025, 6, 11, 4, 0, 0));
  struct Case {
    const char* text;
    std::vector<int32_t> groups;  // expected rotation, empty for a fresh one
    int32_t index;
  };
  const Case cases[] = {
      // The refresh time has passed.
      {R"({"gruopList":[2,1],"curGroupindex":1,"TimeStr":"11/06/2025 04:00:00",)"
       R"("missiondic":{},"AutoShowPop":0,"sortKeys":[1]})",
       {2, 1},
       1},
      // No display order, or no time: expired too. A huge stored index still wraps.
      {R"({"gruopList":[1,2],"curGroupindex":2147483647,"TimeStr":"12/06/2025 04:00:00",)"
       R"("AutoShowPop":0,"sortKeys":[]})",
       {1, 2},
       1},
      {R"({"gruopList":[1,2],"curGroupindex":0,"TimeStr":null,"AutoShowPop":0,"sortKeys":[1]})",
       {1, 2},
       0},
      // A group was added or removed: a fresh rotation from index 0.
      {R"({"gruopList":[1,2,3],"curGroupindex":2,"TimeStr":"01/01/2025 04:00:00",)"
       R"("AutoShowPop":0,"sortKeys":[1]})",
       {},
       0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Store(Key(), k.text);
    auto* c = Make<MissionController>();
    c->PreLoadSaveData();
    ASSERT_TRUE(c->curSaveData);
    const auto& s = *c->curSaveData;
    if (!k.groups.empty()) {
      EXPECT_EQ(s.gruopList, k.groups);
    }
    EXPECT_EQ(s.gruopList.size(), 2u);
    EXPECT_EQ(s.curGroupindex, k.index);
    EXPECT_EQ(s.AutoShowPop, 0);
    EXPECT_EQ(s.TimeStr, "12/06/2025 04:00:00");
    ExpectOneMissionPerGroup(*c);
    EXPECT_EQ(StoredRecord().TimeStr, "12/06/2025 04:00:00");
  }
}

TEST_F(MissionSaveTest, UnparsableTextIsDeletedAndANewRecordOwesThePanel) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  Store(Key(), R"({"gruopList":"1,2"})");
  auto* c = Make<MissionController>();
  c->PreLoadSaveData();
  EXPECT_TRUE(FailureLogged());
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->AutoShowPop, 1);
  EXPECT_EQ(StoredRecord().AutoShowPop, 1);
}

TEST_F(MissionSaveTest, ProgressCountsTowardsTodaysRunningMissionUntilItsTarget) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  UserInfor::SetLevel(2);
  auto* c = Make<MissionController>();
  c->PreLoadSaveData();
  ASSERT_FALSE(c->CurMissionDic.empty());
  int32_t type = 0;
  std::shared_ptr<MissionData> row;
  for (const auto& [t, r] : c->CurMissionDic)
    if (!row || r->Target > row->Target) type = t, row = r;
  ASSERT_GT(row->Target, 1);
  int completions = 0;
  MissionController::OnMissionComplete().AddListener([&] { ++completions; });
  const auto kind = static_cast<MissionType>(type);

  c->OnMissionUpdate(kind, 1);
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, 1);
  EXPECT_EQ(StoredRecord().missiondic.find(type)->second.curvalue, 1);
  c->OnMissionUpdate(kind, row->Target + 5);  // capped at the target, completed once
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, row->Target);
  EXPECT_EQ(c->getMissionInfoByType(type)->curstate, 1);
  c->OnMissionUpdate(kind, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, row->Target);

  // A kind that is not among today's, or a player on level 1, changes and saves nothing.
  const std::string before = Stored(Key());
  for (int32_t other = 1; other <= 11; ++other)
    if (!c->CurMissionDic.contains(other)) c->OnMissionUpdate(static_cast<MissionType>(other), 3);
  UserInfor::SetLevel(1);
  for (const auto& [t, r] : c->CurMissionDic) c->OnMissionUpdate(static_cast<MissionType>(t), 1);
  EXPECT_EQ(Stored(Key()), before);
}

}  // namespace
}  // namespace game
