/*
 * Takes timed mission windows, keyed by level, through their life: read from one stored JSON map,
 * opened by a pickup, run out, shown again and cleared. Each test makes a controller and calls
 * PreLoadSaveProgressData before its other methods, then compares SaveMissionDic in memory with
 * the stored text and the console lines. Where an end time matters the clock is set by hand first,
 * because a window counts as open only against that clock. The screen side is replaced by static
 * hooks that record what they are called with.
 */
#include "features/limit_mission_controller.h"

#include <gtest/gtest.h>

#include "engine/data/clock.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::LimitMissionSaveData; }

using LimitMissionSaveTest = SaveTest;

TEST_F(LimitMissionSaveTest, StoredWindowsAreReadBackAndOpenOnesKeptUntilTheirEnd) {
  engine::Clock::Set(D(2025, 6, 10, 10, 4, 59));
  // Key 12 stands before 7 and its end is one second ahead of the clock. That begin() gives 12 and
  // the stored text stays identical shows that the map keeps its stored order and is not sorted.
  const std::string text =
      R"({"12":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:05:00"},)"
      R"("7":{"MissionIndex":2,"isOpen":false,"TimeStr":"01/01/2025 00:00:00"}})";
  Store(Key(), text);
  auto* c = Make<LimitMissionController>();
  // Set beforehand so that the load is seen to reset it; an open stored window alone does not
  // raise it.
  c->IsOpening = true;
  c->PreLoadSaveProgressData();
  EXPECT_FALSE(c->IsOpening);
  ASSERT_EQ(c->SaveMissionDic.size(), 2u);
  EXPECT_EQ(c->SaveMissionDic.begin()->first, 12);
  EXPECT_TRUE(c->SaveMissionDic.find(12)->second.isOpen);
  EXPECT_EQ(c->SaveMissionDic.find(7)->second.MissionIndex, 2);
  EXPECT_EQ(Stored(Key()), text);
  // Window 7 ended long ago but was already closed, so nothing is closed here and no count is
  // logged.
  EXPECT_FALSE(console->ContainsSubstring("Stop Time Out Limit Mission Data Count:"));
}

TEST_F(LimitMissionSaveTest, WindowsWhoseEndPassedAreClosedAndCounted) {
  // Opened at 10:00 for 5 minutes; the game starts again at 10:06. An end that cannot be read
  // closes too.
  engine::Clock::Set(D(2025, 6, 10, 10, 6, 0));
  // Against 10:06:00, window 12 is a minute over, 13 ends at this very second and counts as
  // passed, 14 has no readable end, and 15 has one second left. That makes three closed.
  Store(Key(), R"({"12":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:05:00"},)"
               R"("13":{"MissionIndex":1,"isOpen":true,"TimeStr":"10/06/2025 10:06:00"},)"
               R"("14":{"MissionIndex":0,"isOpen":true,"TimeStr":"soon"},)"
               R"("15":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:06:01"}})");
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();
  EXPECT_TRUE(console->Contains("Stop Time Out Limit Mission Data Count:3"));
  EXPECT_FALSE(c->SaveMissionDic.find(12)->second.isOpen);
  EXPECT_FALSE(c->SaveMissionDic.find(13)->second.isOpen);
  EXPECT_FALSE(c->SaveMissionDic.find(14)->second.isOpen);
  EXPECT_TRUE(c->SaveMissionDic.find(15)->second.isOpen);
  // The load writes its result back at once. Closing changes only isOpen: the mission index and
  // the end text stay, even "soon".
  EXPECT_EQ(Stored(Key()),
            R"({"12":{"MissionIndex":0,"isOpen":false,"TimeStr":"10/06/2025 10:05:00"},)"
            R"("13":{"MissionIndex":1,"isOpen":false,"TimeStr":"10/06/2025 10:06:00"},)"
            R"("14":{"MissionIndex":0,"isOpen":false,"TimeStr":"soon"},)"
            R"("15":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:06:01"}})");
}

TEST_F(LimitMissionSaveTest, UnparsableTextIsRemovedAndTheMapStartsEmpty) {
  engine::Clock::Set(D(2025, 6, 10, 10, 0, 0));
  // The texts fail in different ways: cut-off JSON, a key that is no integer, and a number where a
  // bool belongs. One bad entry costs the whole map, not just itself.
  for (const char* bad : {"{\"12\":", R"({"twelve":{"isOpen":true}})", R"({"12":{"isOpen":3}})"}) {
    SCOPED_TRACE(bad);
    console->Clear();
    Store(Key(), bad);
    auto* c = Make<LimitMissionController>();
    c->PreLoadSaveProgressData();
    EXPECT_TRUE(FailureLogged());
    EXPECT_TRUE(c->SaveMissionDic.empty());
    EXPECT_FALSE(prefs().HasKey(Key()));
  }
}

TEST_F(LimitMissionSaveTest, AnEmptyMapRemovesTheKey) {
  // An empty map parses without trouble, but saving it deletes the key instead of writing "{}".
  Store(Key(), "{}");
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();
  c->SaveMissionData();
  EXPECT_FALSE(prefs().HasKey(Key()));
  // Saving does not check the end text; "x" is written as it stands.
  c->SaveMissionDic.insert_or_assign(3, SaveLimitMissionData{1, true, "x"});
  c->SaveMissionData();
  EXPECT_EQ(Stored(Key()), R"({"3":{"MissionIndex":1,"isOpen":true,"TimeStr":"x"}})");
}

TEST_F(LimitMissionSaveTest, APickupOpensAWindowThatEndsAndReopensWithTheNextMission) {
  engine::Clock::Set(D(2025, 6, 10, 10, 0, 0));
  std::vector<std::pair<bool, bool>> holds;
  LimitMissionController::SetAllLimitMissionItems = [&](bool show, bool inView) {
    holds.push_back({show, inView});
  };
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();
  EXPECT_FALSE(c->GetMissionData(2));  // no window yet

  c->FindMissionItem(2);
  EXPECT_TRUE(c->IsOpening);
  // The window lasts five minutes from the pickup: 10:00:00 gives 10:05:00, both in NextTime and
  // in the record's text.
  EXPECT_EQ(c->NextTime, D(2025, 6, 10, 10, 5, 0));
  const SaveLimitMissionData& record = c->SaveMissionDic.find(2)->second;
  EXPECT_TRUE(record.isOpen);
  EXPECT_EQ(record.TimeStr, "10/06/2025 10:05:00");
  // Opening a window calls the hook with false for both values, and its end calls it with true for
  // both; only the latest call is compared.
  EXPECT_EQ(holds.back(), (std::pair{false, false}));
  auto first = c->GetMissionData(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Group, 2);
  EXPECT_NE(Stored(Key()).find("\"2\":{\"MissionIndex\":0,\"isOpen\":true"), std::string::npos);

  // Shown again while open; its time runs out on screen: closed, pickups back out of view.
  EXPECT_TRUE(c->CheckStartLimitMission(2));
  c->TimeEnd(2);
  EXPECT_FALSE(c->IsOpening || c->SaveMissionDic.find(2)->second.isOpen);
  EXPECT_EQ(holds.back(), (std::pair{true, true}));
  // A closed window does not reopen by being shown; it takes another pickup.
  EXPECT_FALSE(c->CheckStartLimitMission(2));

  // The next pickup offers the level's next mission, wrapping round its rows.
  c->FindMissionItem(2);
  // TimeEnd left the record in place, which is how this pickup can go on from index 0 to 1.
  EXPECT_EQ(c->SaveMissionDic.find(2)->second.MissionIndex, 1);
  auto second = c->GetMissionData(2);
  ASSERT_TRUE(second);
  EXPECT_NE(second->ID, first->ID);
  // This pickup comes while the window is still open and moves on all the same. Landing on the
  // first mission again shows that level 2 has two rows: 0, 1, then round to 0.
  c->FindMissionItem(2);
  EXPECT_EQ(c->GetMissionData(2)->ID, first->ID);
  // With two rows, -7 % 2 is -1 in C++, so a plain remainder would index before the list.
  c->SaveMissionDic.find(2)->second.MissionIndex = -7;  // a damaged store still lands in the list
  EXPECT_TRUE(c->GetMissionData(2));

  // An expired window is closed when the level shows; completing the level removes it.
  engine::Clock::Set(D(2025, 6, 10, 11, 0, 0));
  // The last pickup's window ended at 10:05, and nothing called TimeEnd for it, so this check has
  // to close it itself.
  EXPECT_FALSE(c->CheckStartLimitMission(2));
  EXPECT_FALSE(c->SaveMissionDic.find(2)->second.isOpen);
  c->ClearLimitMission(2);
  EXPECT_TRUE(c->SaveMissionDic.empty());
  EXPECT_EQ(Stored(Key()), "<none>");
}

TEST_F(LimitMissionSaveTest, ALevelWithoutMissionsOpensNothingAndAWindowThatLostItsRowsCloses) {
  engine::Clock::Set(D(2025, 6, 10, 10, 0, 0));
  int holds = 0;
  LimitMissionController::SetAllLimitMissionItems = [&](bool, bool) { ++holds; };
  int opened = 0;
  LimitMissionController::ShowPanel = [&](std::shared_ptr<LimitMissionData>, bool,
                                          std::function<void()>) { ++opened; };
  // The test rests on level 1 having no rows in the loaded table; should it gain one, the test
  // stops here instead of failing in confusing ways below.
  ASSERT_EQ(DataManager::GetLimitMissionDataByGroup(1), nullptr);
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();

  // Level 1 has no mission row: its item opens no window, and its button offers nothing.
  c->FindMissionItem(1);
  EXPECT_TRUE(console->ContainsSubstring("Limit mission item on level 1 has no mission"));
  EXPECT_FALSE(c->IsOpening);
  EXPECT_TRUE(c->SaveMissionDic.empty());
  EXPECT_EQ(Stored(Key()), "<none>");
  EXPECT_EQ(holds, 0);
  c->OnClickMissionBtn(1);
  EXPECT_EQ(opened, 0);

  // A stored open window of a level whose rows a table update removed closes when it shows.
  c->SaveMissionDic.insert_or_assign(1, SaveLimitMissionData{0, true, "10/06/2025 10:04:00"});
  EXPECT_FALSE(c->CheckStartLimitMission(1));
  EXPECT_FALSE(c->SaveMissionDic.find(1)->second.isOpen);
  EXPECT_TRUE(console->ContainsSubstring("Limit mission window of level 1 closed"));

  // A level with rows: the button opens the offer of its current mission.
  c->FindMissionItem(2);
  c->OnClickMissionBtn(2);
  EXPECT_EQ(opened, 1);
}

TEST_F(LimitMissionSaveTest, AStoredEndThatDoesNotParseClosesTheWindowWhenTheLevelShows) {
  engine::Clock::Set(D(2025, 6, 10, 10, 0, 0));
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();
  for (const char* bad : {"", "soon", "31/02/2025 10:00:00", "10/06/2025 25:00:00"}) {
    SCOPED_TRACE(bad);
    // Inserted after the load, which would already have closed such a window. Overwriting the
    // entry makes every round start open again, so each bad text is judged alone: empty, a word, a
    // day that does not exist, an hour out of range.
    c->SaveMissionDic.insert_or_assign(2, SaveLimitMissionData{0, true, bad});
    EXPECT_FALSE(c->CheckStartLimitMission(2));
    EXPECT_FALSE(c->IsOpening);
    EXPECT_FALSE(c->SaveMissionDic.find(2)->second.isOpen);
  }
}

}  // namespace
}  // namespace game
