#include "features/mission_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/data/clock.h"
#include "engine/ui/canvas_group.h"
#include "foundation/data_reader.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "menu/menu_controller.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::MissionSaveData; }

const char* const kHeader =
    "*,ID,GroupID,mMissionType,TextID,Target,mBox,rewardItemid,rewardCount\n";

class MissionSaveTest : public SaveTest {
 protected:
  void TearDown() override {
    DataReader::SetBuiltinLoader(nullptr);
    SaveTest::TearDown();
  }
  // The tables again, with these mission rows ("ID,GroupID,type,Target,mBox" per line).
  void UseMissionRows(const std::vector<std::string>& rows) {
    std::string text = kHeader;
    for (const auto& r : rows) {
      // TextID and a plain coin reward after the first three cells.
      const auto third = r.find(',', r.find(',', r.find(',') + 1) + 1);
      text += "*," + r.substr(0, third) + ",5500101" + r.substr(third) + ",1001,10\n";
    }
    DataReader::SetBuiltinLoader([text](const std::string& path) -> std::optional<std::string> {
      if (path == "Data/MissionData") return text;
      return DataReader::DefaultBuiltinText(path);
    });
    DataManager::ClearAllData();
    DataManager::InitData(nullptr);
  }
  SaveMissionData StoredRecord() {
    auto r = MessageParser::ParseMessage<SaveMissionData>(Stored(Key()), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(SaveMissionData{});
  }
  MissionController* Loaded(int32_t level = 2) {
    UserInfor::SetLevel(level);
    auto* c = Make<MissionController>();
    c->PreLoadSaveData();
    return c;
  }
  // The four views of today agree: one mission per type, each from its own group, and the
  // display order by box class, then type with the cat mission first.
  static std::vector<int32_t> ExpectConsistentDay(const MissionController& c) {
    const auto& save = *c.curSaveData;
    EXPECT_EQ(save.missiondic.size(), c.CurMissionDic.size());
    EXPECT_EQ(save.sortKeys.size(), c.CurMissionDic.size());
    EXPECT_EQ(c.SortMissionData.size(), c.CurMissionDic.size());
    std::vector<int32_t> groups;
    for (const auto& [type, info] : save.missiondic) {
      auto it = c.CurMissionDic.find(type);
      if (it == c.CurMissionDic.end()) {
        ADD_FAILURE() << "type " << type << " missing from today's rows";
        continue;
      }
      EXPECT_EQ(it->second->ID, info.missionid);
      EXPECT_EQ(it->second->mMissionType, type);
      groups.push_back(it->second->GroupID);
    }
    EXPECT_EQ(std::set<int32_t>(save.sortKeys.begin(), save.sortKeys.end()).size(),
              save.sortKeys.size());
    for (size_t i = 0; i < c.SortMissionData.size() && i < save.sortKeys.size(); ++i)
      EXPECT_EQ(c.SortMissionData[i]->mMissionType, save.sortKeys[i]);
    return groups;
  }
  static void ExpectDisplayOrder(const MissionController& c) {
    for (size_t i = 1; i < c.SortMissionData.size(); ++i) {
      const auto& a = *c.SortMissionData[i - 1];
      const auto& b = *c.SortMissionData[i];
      auto key = [](const MissionData& m) { return m.mMissionType == 11 ? -10 : m.mMissionType; };
      EXPECT_TRUE(a.mBox < b.mBox || (a.mBox == b.mBox && key(a) < key(b)));
    }
  }
  // The next start of the game scene, a day later.
  MissionController* NextDay(MissionController* c, int day) {
    engine::Clock::Set(D(2025, 6, 10 + day, 12, 0, 0));
    engine::Destroy(c->gameObject());
    Frames(1);
    return Loaded();
  }
};

TEST_F(MissionSaveTest, FirstStartDrawsADayUntilFourOClockAndShowsTheMenuButton) {
  engine::Clock::Set(D(2025, 6, 10, 3, 59, 59));
  UserInfor::SetLevel(2);
  auto* menu = engine::GameObject::Create("Menu")->AddComponent<MenuController>();
  menu->MissionGroup = engine::GameObject::Create("Mission")->AddComponent<engine::CanvasGroup>();
  menu->MissionTipsGroup = engine::GameObject::Create("Tips")->AddComponent<engine::CanvasGroup>();
  menu->MissionTipsGroup->alpha = 1;
  auto* c = Loaded();

  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->AutoShowPop, 1);
  EXPECT_EQ(c->curSaveData->TimeStr, "10/06/2025 04:00:00");
  EXPECT_EQ(c->NextTime, D(2025, 6, 10, 4, 0, 0));
  // The demo's five groups without the cat group 0: four of them, one mission each.
  EXPECT_EQ(c->curSaveData->gruopList.size(), 5u);
  EXPECT_EQ(c->curSaveData->curGroupindex, 4);
  auto groups = ExpectConsistentDay(*c);
  EXPECT_EQ(groups.size(), 4u);
  EXPECT_EQ(std::set<int32_t>(groups.begin(), groups.end()).size(), 4u);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 0), 0);
  ExpectDisplayOrder(*c);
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

TEST_F(MissionSaveTest, TheGroupsRotateDayByDaySoEveryGroupComesRound) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  auto* c = Loaded();
  const std::vector<int32_t> rotation = c->curSaveData->gruopList;
  ASSERT_EQ(rotation.size(), 5u);
  std::map<int32_t, int> drawn;
  for (int day = 0; day < 5; ++day) {
    SCOPED_TRACE(day);
    if (day > 0) c = NextDay(c, day);
    EXPECT_EQ(c->curSaveData->gruopList, rotation);  // the stored order is kept
    EXPECT_EQ(c->curSaveData->curGroupindex, (4 * (day + 1)) % 5);
    auto groups = ExpectConsistentDay(*c);
    std::sort(groups.begin(), groups.end());
    // Day d takes the rotation's entries 4d to 4d+3, wrapping.
    std::vector<int32_t> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(rotation[(4 * day + i) % 5]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groups, expected);
    for (int32_t g : groups) ++drawn[g];
  }
  // Over five days each of the five groups is drawn four times.
  for (int32_t g = 1; g <= 5; ++g) EXPECT_EQ(drawn[g], 4) << g;
}

TEST_F(MissionSaveTest, TheCatModeDropsGroupTwoOrThreeAndKeepsGroupZero) {
  UserInfor::SetIsLocalVersionB(true);
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  std::set<int32_t> dropped;
  for (uint64_t seed = 1; seed <= 12 && dropped.size() < 2; ++seed) {
    engine::Random::Seed(seed);
    prefs().RemoveKey(Key());
    auto* c = Loaded();
    const auto& g = c->curSaveData->gruopList;
    ASSERT_EQ(g.size(), 5u);
    EXPECT_NE(std::find(g.begin(), g.end(), 0), g.end());
    const bool no2 = std::find(g.begin(), g.end(), 2) == g.end();
    const bool no3 = std::find(g.begin(), g.end(), 3) == g.end();
    EXPECT_NE(no2, no3);  // exactly one of them
    dropped.insert(no2 ? 2 : 3);
    ExpectConsistentDay(*c);
    ExpectDisplayOrder(*c);
    engine::Destroy(c->gameObject());
    Frames(1);
  }
  EXPECT_EQ(dropped, (std::set<int32_t>{2, 3}));

  // With four groups or fewer nothing is dropped.
  UseMissionRows({"1,0,11,5,1", "2,1,1,10,1", "3,2,8,2,2", "4,3,9,2,2"});
  prefs().RemoveKey(Key());
  auto* c = Loaded();
  EXPECT_EQ(c->curSaveData->gruopList.size(), 4u);
  EXPECT_EQ(c->CurMissionDic.size(), 4u);
  // Box classes 1, 1, 2, 2: the cat mission leads its box class.
  EXPECT_EQ(c->curSaveData->sortKeys, (std::vector<int32_t>{11, 1, 8, 9}));
}

TEST_F(MissionSaveTest, BadTablesGiveFewerMissionsNeverARepeatedType) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    size_t missions;  // today's count
    bool record;      // a record is made and saved
  };
  const Case cases[] = {
      {"fewer than four rows", {"1,1,1,10,1", "2,2,8,2,2", "3,3,9,2,2"}, 0, false},
      // Cat mode off and every row in group 0: no group to draw from.
      {"only the cat group", {"1,0,11,5,1", "2,0,11,9,1", "3,0,11,7,2", "4,0,11,8,2"}, 0, true},
      // Groups 1 and 2 share type 1; whichever comes second falls back on its other type.
      {"shared type with a fallback",
       {"1,1,1,10,1", "2,1,9,2,2", "3,2,1,20,1", "4,2,8,2,2", "5,3,10,50,3", "6,4,2,10,1"},
       4,
       true},
      // Group 2 holds only type 1, which group 1 also gives: one of them gives nothing.
      {"shared type without a fallback",
       {"1,1,1,10,1", "2,2,1,20,1", "3,3,9,2,2", "4,4,10,50,3"},
       3,
       true},
      // Two groups for four draws: each group's second draw gives its next type.
      {"two groups", {"1,1,1,10,1", "2,1,8,2,2", "3,2,9,2,2", "4,2,10,50,3"}, 4, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    UseMissionRows(k.rows);
    prefs().RemoveKey(Key());
    auto* c = Loaded();
    EXPECT_EQ(c->curSaveData.has_value(), k.record);
    EXPECT_EQ(prefs().HasKey(Key()), k.record);
    EXPECT_EQ(c->CurMissionDic.size(), k.missions);
    EXPECT_EQ(c->isHaveMission(), k.missions > 0);
    if (c->curSaveData) ExpectConsistentDay(*c);
    // Reports and claims on such a day do nothing harmful.
    for (int32_t t = 1; t <= 11; ++t) c->OnMissionUpdate(static_cast<MissionType>(t), 100);
    for (int32_t t = 1; t <= 11; ++t) c->OnClaimMissionReward(t);
    if (c->curSaveData) EXPECT_EQ(c->curSaveData->missiondic.size(), k.missions);
    engine::Destroy(c->gameObject());
    Frames(1);
  }
}

TEST_F(MissionSaveTest, TodaysStoredMissionsAreReadBackInTheirOrder) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  const std::string text =
      R"({"gruopList":[2,1,3,5,4],"curGroupindex":1,"TimeStr":"11/06/2025 04:00:00",)"
      R"("missiondic":{"9":{"missionid":"4","lastvalue":1,"curvalue":2,"curstate":1},)"
      R"("1":{"missionid":"1","lastvalue":0,"curvalue":4,"curstate":0}},)"
      R"("AutoShowPop":0,"sortKeys":[9,1]})";
  Store(Key(), text);
  auto* c = Loaded(3);
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(MessageParser::ParseToString(*c->curSaveData), text);
  EXPECT_EQ(Stored(Key()), text);
  ASSERT_EQ(c->SortMissionData.size(), 2u);
  EXPECT_EQ(c->SortMissionData[0]->ID, "4");
  EXPECT_EQ(c->SortMissionData[1]->ID, "1");
  EXPECT_EQ(c->CurMissionDic.find(9)->second->ID, "4");
  ASSERT_TRUE(c->getMissionInfoByType(1));
  EXPECT_EQ(c->getMissionInfoByType(1)->curvalue, 4);
  EXPECT_EQ(c->getMissionInfoByType(8), nullptr);
  EXPECT_TRUE(c->IsShowMissionTips());
  EXPECT_FALSE(c->IsMissionFinished());
  EXPECT_EQ(c->GetRemainingTime(), engine::TimeSpan::FromHours(16));
}

TEST_F(MissionSaveTest, AnExpiredOrBrokenDayIsRedrawnKeepingTheRotationWhileTheGroupCountHolds) {
  engine::Clock::Set(D(2025, 6, 11, 4, 0, 0));
  struct Case {
    const char* text;
    std::vector<int32_t> groups;  // expected rotation, empty for a fresh one
    int32_t index;
  };
  const Case cases[] = {
      // The refresh time has passed.
      {R"({"gruopList":[2,1,3,5,4],"curGroupindex":1,"TimeStr":"11/06/2025 04:00:00",)"
       R"("missiondic":{},"AutoShowPop":0,"sortKeys":[1]})",
       {2, 1, 3, 5, 4},
       0},
      // No display order, a time that does not parse, or no time: expired too. A huge stored
      // index still wraps.
      {R"({"gruopList":[1,2,3,4,5],"curGroupindex":2147483647,"TimeStr":"12/06/2025 04:00:00",)"
       R"("AutoShowPop":0,"sortKeys":[]})",
       {1, 2, 3, 4, 5},
       1},
      {R"({"gruopList":[1,2,3,4,5],"curGroupindex":3,"TimeStr":"32/13/2025 99:00:00",)"
       R"("missiondic":{"1":{"missionid":"1","lastvalue":0,"curvalue":0,"curstate":0}},)"
       R"("AutoShowPop":0,"sortKeys":[1]})",
       {1, 2, 3, 4, 5},
       2},
      {R"({"gruopList":[1,2,3,4,5],"curGroupindex":0,"TimeStr":null,"AutoShowPop":0,"sortKeys":[1]})",
       {1, 2, 3, 4, 5},
       4},
      // Today's, but a mission whose row a table update removed, a row filed under another
      // type, or a display order that names a mission not stored: redrawn, rotation kept.
      {R"({"gruopList":[5,4,3,2,1],"curGroupindex":1,"TimeStr":"12/06/2025 04:00:00",)"
       R"("missiondic":{"1":{"missionid":"99","lastvalue":0,"curvalue":3,"curstate":0}},)"
       R"("AutoShowPop":0,"sortKeys":[1]})",
       {5, 4, 3, 2, 1},
       0},
      {R"({"gruopList":[5,4,3,2,1],"curGroupindex":2,"TimeStr":"12/06/2025 04:00:00",)"
       R"("missiondic":{"8":{"missionid":"1","lastvalue":0,"curvalue":3,"curstate":0}},)"
       R"("AutoShowPop":0,"sortKeys":[8]})",
       {5, 4, 3, 2, 1},
       1},
      {R"({"gruopList":[5,4,3,2,1],"curGroupindex":3,"TimeStr":"12/06/2025 04:00:00",)"
       R"("missiondic":{"1":{"missionid":"1","lastvalue":0,"curvalue":3,"curstate":0}},)"
       R"("AutoShowPop":0,"sortKeys":[1,8]})",
       {5, 4, 3, 2, 1},
       2},
      // A group was added or removed: a fresh rotation from index 0.
      {R"({"gruopList":[1,2,3],"curGroupindex":2,"TimeStr":"01/01/2025 04:00:00",)"
       R"("AutoShowPop":0,"sortKeys":[1]})",
       {},
       4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Store(Key(), k.text);
    auto* c = Loaded();
    ASSERT_TRUE(c->curSaveData);
    const auto& s = *c->curSaveData;
    if (!k.groups.empty()) {
      EXPECT_EQ(s.gruopList, k.groups);
    }
    EXPECT_EQ(s.gruopList.size(), 5u);
    EXPECT_EQ(s.curGroupindex, k.index);
    EXPECT_EQ(s.AutoShowPop, 0);
    EXPECT_EQ(s.TimeStr, "12/06/2025 04:00:00");
    EXPECT_EQ(ExpectConsistentDay(*c).size(), 4u);
    for (const auto& [type, info] : s.missiondic) EXPECT_EQ(info.curvalue, 0);
    EXPECT_EQ(StoredRecord().TimeStr, "12/06/2025 04:00:00");
    engine::Destroy(c->gameObject());
    Frames(1);
  }
}

TEST_F(MissionSaveTest, UnparsableTextIsDeletedAndANewRecordOwesThePanel) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  Store(Key(), R"({"gruopList":"1,2"})");
  auto* c = Loaded();
  EXPECT_TRUE(FailureLogged());
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->AutoShowPop, 1);
  EXPECT_EQ(StoredRecord().AutoShowPop, 1);

  // Any opening of the panel clears the automatic one; without a panel the callback still runs.
  int closed = 0;
  c->ShowMissionUI([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(StoredRecord().AutoShowPop, 0);
  int opened = 0;
  MissionController::ShowPanel = [&](std::function<void()> done) {
    ++opened;
    done();
  };
  c->ShowMissionUI([&] { ++closed; });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 2);
}

TEST_F(MissionSaveTest, ProgressCountsTowardsTodaysRunningMissionUntilItsTarget) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  auto* c = Loaded();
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
  // Counts of 0 or less (the cheat page's negative coins) change and save nothing.
  const std::string afterOne = Stored(Key());
  c->OnMissionUpdate(kind, 0);
  c->OnMissionUpdate(kind, -5);
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, 1);
  EXPECT_EQ(Stored(Key()), afterOne);
  c->OnMissionUpdate(kind, row->Target + 5);  // capped at the target, completed once
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, row->Target);
  EXPECT_EQ(c->getMissionInfoByType(type)->curstate, 1);
  c->OnMissionUpdate(kind, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(c->getMissionInfoByType(type)->curvalue, row->Target);
  EXPECT_TRUE(c->IsShowMissionTips());

  // A kind that is not among today's, or a player on level 1, changes and saves nothing.
  const std::string before = Stored(Key());
  for (int32_t other = 1; other <= 11; ++other)
    if (!c->CurMissionDic.contains(other)) c->OnMissionUpdate(static_cast<MissionType>(other), 3);
  UserInfor::SetLevel(1);
  for (const auto& [t, r] : c->CurMissionDic) c->OnMissionUpdate(static_cast<MissionType>(t), 1);
  EXPECT_EQ(Stored(Key()), before);

  // The panel's showing makes the gains seen.
  UserInfor::SetLevel(2);
  c->OnMissionUpdate(static_cast<MissionType>(c->SortMissionData.front()->mMissionType), 1);
  c->UpdateMissionLastValue();
  for (const auto& [t, info] : StoredRecord().missiondic) EXPECT_EQ(info.lastvalue, info.curvalue);
}

TEST_F(MissionSaveTest, ClaimedMissionsSinkInClaimingOrderAndTheLastClaimTurnsTheDay) {
  engine::Clock::Set(D(2025, 6, 10, 22, 0, 0));
  auto* c = Loaded();
  ASSERT_EQ(c->SortMissionData.size(), 4u);
  const std::vector<int32_t> order = c->curSaveData->sortKeys;
  auto complete = [&](int32_t type) {
    c->OnMissionUpdate(static_cast<MissionType>(type), c->CurMissionDic.find(type)->second->Target);
  };
  // Only a completed mission can be claimed.
  c->OnClaimMissionReward(order[1]);
  EXPECT_EQ(c->getMissionInfoByType(order[1])->curstate, 0);
  complete(order[1]);
  complete(order[2]);
  c->OnClaimMissionReward(order[2]);
  c->OnClaimMissionReward(order[1]);
  c->OnClaimMissionReward(order[1]);  // once
  EXPECT_EQ(c->curSaveData->sortKeys,
            (std::vector<int32_t>{order[0], order[3], order[2], order[1]}));
  EXPECT_EQ(StoredRecord().sortKeys, c->curSaveData->sortKeys);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(c->SortMissionData[i]->mMissionType, c->curSaveData->sortKeys[i]);
  EXPECT_EQ(StoredRecord().missiondic.find(order[1])->second.curstate, 2);
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "Mission|Mission_complete_param|1");
  EXPECT_EQ(events[1], "Mission|Mission_complete_param|2");

  // Three of four claimed: closing the panel changes nothing.
  complete(order[0]);
  c->OnClaimMissionReward(order[0]);
  const std::string threeClaimed = Stored(Key());
  c->CheckRefresh();
  Frames(5);
  EXPECT_EQ(Stored(Key()), threeClaimed);

  // The fourth claimed at 22:00: the new day comes at 04:00 while the game runs.
  complete(order[3]);
  c->OnClaimMissionReward(order[3]);
  EXPECT_TRUE(c->IsMissionFinished());
  c->CheckRefresh();
  c->CheckRefresh();  // a second close starts no second wait
  Frames(70);
  EXPECT_EQ(c->curSaveData->TimeStr, "11/06/2025 04:00:00");
  engine::Clock::Set(D(2025, 6, 11, 4, 0, 0));
  Frames(70);  // within a second of game time
  EXPECT_EQ(c->curSaveData->TimeStr, "12/06/2025 04:00:00");
  EXPECT_FALSE(c->IsMissionFinished());
  EXPECT_EQ(c->CurMissionDic.size(), 4u);
  for (const auto& [t, info] : c->curSaveData->missiondic) EXPECT_EQ(info.curstate, 0);
  EXPECT_EQ(StoredRecord().TimeStr, "12/06/2025 04:00:00");

  // All claimed after the reset time: the panel's close draws the next day at once.
  for (const auto& row : std::vector(c->SortMissionData)) {
    complete(row->mMissionType);
    c->OnClaimMissionReward(row->mMissionType);
  }
  engine::Clock::Set(D(2025, 6, 12, 5, 0, 0));
  c->CheckRefresh();
  EXPECT_EQ(c->curSaveData->TimeStr, "13/06/2025 04:00:00");
}

}  // namespace
}  // namespace game
