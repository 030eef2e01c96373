#include "features/limit_mission_controller.h"

#include <gtest/gtest.h>

#include "engine/data/clock.h"
#include "foundation/prefs_constant_var.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::LimitMissionSaveData; }

using LimitMissionSaveTest = SaveTest;

TEST_F(LimitMissionSaveTest, StoredWindowsAreReadBackAndOpenOnesKeptUntilTheirEnd) {
  engine::Clock::Set(D(2025, 6, 10, 10, 4, 59));
  const std::string text =
      R"({"12":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:05:00"},)"
      R"("7":{"MissionIndex":2,"isOpen":false,"TimeStr":"01/01/2025 00:00:00"}})";
  Store(Key(), text);
  auto* c = Make<LimitMissionController>();
  c->IsOpening = true;
  c->PreLoadSaveProgressData();
  EXPECT_FALSE(c->IsOpening);
  ASSERT_EQ(c->SaveMissionDic.size(), 2u);
  EXPECT_EQ(c->SaveMissionDic.begin()->first, 12);
  EXPECT_TRUE(c->SaveMissionDic.find(12)->second.isOpen);
  EXPECT_EQ(c->SaveMissionDic.find(7)->second.MissionIndex, 2);
  EXPECT_EQ(Stored(Key()), text);
  EXPECT_FALSE(console->ContainsSubstring("Stop Time Out Limit Mission Data Count:"));
}

TEST_F(LimitMissionSaveTest, WindowsWhoseEndPassedAreClosedAndCounted) {
  // Opened at 10:00 for 5 minutes; the game starts again at 10:06. An end that cannot be read
  // closes too.
  engine::Clock::Set(D(2025, 6, 10, 10, 6, 0));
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
  EXPECT_EQ(Stored(Key()),
            R"({"12":{"MissionIndex":0,"isOpen":false,"TimeStr":"10/06/2025 10:05:00"},)"
            R"("13":{"MissionIndex":1,"isOpen":false,"TimeStr":"10/06/2025 10:06:00"},)"
            R"("14":{"MissionIndex":0,"isOpen":false,"TimeStr":"soon"},)"
            R"("15":{"MissionIndex":0,"isOpen":true,"TimeStr":"10/06/2025 10:06:01"}})");
}

TEST_F(LimitMissionSaveTest, UnparsableTextIsRemovedAndTheMapStartsEmpty) {
  engine::Clock::Set(D(2025, 6, 10, 10, 0, 0));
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
  Store(Key(), "{}");
  auto* c = Make<LimitMissionController>();
  c->PreLoadSaveProgressData();
  c->SaveMissionData();
  EXPECT_FALSE(prefs().HasKey(Key()));
  c->SaveMissionDic.insert_or_assign(3, SaveLimitMissionData{1, true, "x"});
  c->SaveMissionData();
  EXPECT_EQ(Stored(Key()), R"({"3":{"MissionIndex":1,"isOpen":true,"TimeStr":"x"}})");
}

}  // namespace
}  // namespace game
