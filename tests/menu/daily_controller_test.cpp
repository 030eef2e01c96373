/*
 * Checks the daily calendar model from its stored state to its payouts, against a fixed clock.
 * Integer keys and a JSON file are loaded through Start, then finished days and video unlocks are
 * fed in, and the outcome is compared in the controller's fields, in the keys and in the file
 * text. Stored state has to be in place before Start, because loading happens there. A test that
 * starts a second controller first destroys the old one and runs a frame. The last test covers the
 * separate month arithmetic of CalendarTool.
 */
#include "menu/daily_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/time_util.h"
#include "gameplay/director_hooks.h"
#include "menu/calendar_tool.h"
#include "tests/menu/menu_save_fixture.h"

namespace game {
namespace {

using K = PrefsConstantVar;
const char* const kFile = "LevelCacheData/Daily/DailySaveData";
// Receives a copy of a save that could not be parsed, made just before the next write replaces the
// original.
const char* const kBad = "LevelCacheData/Daily/DailySaveData.bad";

// The result is dereferenced unchecked, so pass real calendar dates. The time part is midnight,
// which matches the T00:00:00 keys in the save file.
engine::DateTime Day(int32_t y, int32_t m, int32_t d) {
  return *engine::DateTime::FromParts(y, m, d);
}

class DailyControllerTest : public MenuSaveTest {
 protected:
  // Loading is called by hand here, so keys, files and tables written after this call are not seen
  // until PreLoadSaveProgressData runs again.
  DailyController* Start() {
    auto* daily = Place<DailyController>();
    daily->PreLoadSaveProgressData();
    return daily;
  }
};

TEST_F(DailyControllerTest, FirstStartStoresGroupOneAndWritesNoFile) {
  auto* daily = Start();
  EXPECT_EQ(DailyController::Instance(), daily);
  EXPECT_EQ(daily->boxGroup, 1);
  // The fallback 0 differs from the expected 1, so this passes only if the key was really stored.
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxGroup, 0), 1);
  EXPECT_EQ(daily->curClaimBoxNum, 0);
  EXPECT_EQ(daily->curSliderNum, 0);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(daily->allBoxData[i]->mBox, i + 1);
  EXPECT_TRUE(daily->SaveDailyDic.empty());
  // -1 stands for a day without an entry; 0 is a day unlocked by a video and 1 a finished day.
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 10)), -1);
  // The February list needs 29 rows so that a leap day has its level too.
  EXPECT_EQ(daily->AllLevelData.get(2)->size(), 29u);

  daily->SaveEventData();
  EXPECT_FALSE(engine::Files::Exists(data.path() / kFile));
}

TEST_F(DailyControllerTest, StoredStateIsReadBackAndOldDaysAreForgotten) {
  // Four days are stored. With the clock in March 2025 the limit is 1 March 2024, so 29 February
  // falls out by one day and three entries remain.
  const std::string text =
      R"({"2024-02-29T00:00:00":1,"2024-03-01T00:00:00":1,"2024-03-05T00:00:00":1,)"
      R"("2025-03-09T00:00:00":0})";
  WriteFile(kFile, text);
  prefs().SetValueInt(K::DailyBoxNum, 1, false);
  prefs().SetValueInt(K::DailyBoxSliderNum, 7, false);
  prefs().SetValueInt(K::DailyBoxGroup, 2, false);

  auto* daily = Start();  // the clock reads 10 March 2025
  EXPECT_EQ(daily->StartDateTime, Day(2024, 3, 1));
  EXPECT_EQ(daily->curClaimBoxNum, 1);
  EXPECT_EQ(daily->curSliderNum, 7);
  EXPECT_EQ(daily->boxGroup, 2);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  EXPECT_EQ(daily->allBoxData[0]->ID, "21");

  EXPECT_EQ(daily->SaveDailyDic.size(), 3u);
  EXPECT_EQ(daily->GetDayState(Day(2024, 2, 29)), -1);
  EXPECT_EQ(daily->GetDayState(Day(2024, 3, 1)), 1);
  EXPECT_TRUE(daily->IsFinished(Day(2024, 3, 5)));
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 9)), 0);
  EXPECT_FALSE(daily->IsFinished(Day(2025, 3, 9)));
  EXPECT_EQ(ReadFile(kFile), text);  // forgetting is not written back

  // An explicit save does write the shortened set, keeping the order in which the days were read.
  daily->SaveEventData();
  EXPECT_EQ(ReadFile(kFile),
            R"({"2024-03-01T00:00:00":1,"2024-03-05T00:00:00":1,"2025-03-09T00:00:00":0})");
}

// The limit is the first day of the same month one year back. Starting from day 1 also settles 29
// February 2024, which has no counterpart in 2023: it gives 1 February 2023.
TEST_F(DailyControllerTest, OldestKeptDayFollowsTheClock) {
  struct Case {
    engine::DateTime now;
    engine::DateTime oldest;
  };
  for (const Case& c :
       {Case{*engine::DateTime::FromParts(2025, 1, 1, 0, 0, 1), Day(2024, 1, 1)},
        Case{*engine::DateTime::FromParts(2024, 2, 29, 23, 59, 59), Day(2023, 2, 1)},
        Case{*engine::DateTime::FromParts(2025, 12, 31, 12, 0, 0), Day(2024, 12, 1)}}) {
    SCOPED_TRACE(c.now.ToIsoString());
    engine::Clock::Set(c.now);
    auto* daily = Start();
    EXPECT_EQ(daily->StartDateTime, c.oldest);
    engine::Destroy(daily->gameObject());
    Frames(1);
  }
}

// No rows exist for group 7. The fallback also corrects the stored key, so the next launch does
// not meet the bad group again.
TEST_F(DailyControllerTest, StoredGroupWithoutRowsFallsBackToGroupOne) {
  prefs().SetValueInt(K::DailyBoxGroup, 7, false);
  auto* daily = Start();
  EXPECT_EQ(daily->boxGroup, 1);
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxGroup, 0), 1);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  EXPECT_EQ(daily->allBoxData[0]->Group, 1);
}

TEST_F(DailyControllerTest, UnparsableFileStartsEmptyAndIsLogged) {
  // Four ways to fail: JSON cut short, a key that is no date, a value that is no number, and a
  // well-formed date that does not exist. One bad entry is enough to drop the whole file.
  for (const char* text : {"{\"2024-03-05T00:00:00\":", "{\"yesterday\":1}",
                           "{\"2024-03-05T00:00:00\":\"done\"}", "{\"2024-02-30T00:00:00\":1}"}) {
    SCOPED_TRACE(text);
    WriteFile(kFile, text);
    // Without clearing, messages from the previous pass would satisfy the log checks.
    console->Clear();
    auto* daily = Start();
    EXPECT_TRUE(daily->SaveDailyDic.empty());
    EXPECT_TRUE(console->ContainsSubstring("Source: read save daily Level from JSON: "));
    EXPECT_TRUE(console->ContainsSubstring("Daily Level Read File Error:"));
    EXPECT_EQ(ReadFile(kFile), text);  // kept until the next write replaces it
    EXPECT_EQ(daily->boxGroup, 1);     // the cycle still loads
    EXPECT_EQ(ReadFile(kBad), "<missing>");
    daily->OnFinishDaily(Day(2025, 3, 10));
    EXPECT_EQ(ReadFile(kBad), text);  // copied aside before the write replaced it
    EXPECT_EQ(ReadFile(kFile), R"({"2025-03-10T00:00:00":1})");
    // The copy is removed so that the next pass can again see it missing before its first write.
    engine::Files::Delete(data.path() / kBad);
    engine::Destroy(daily->gameObject());
    Frames(1);
  }
}

TEST_F(DailyControllerTest, AFinishedDayCountsOnceAndAVideoUnlockNotAtAll) {
  auto* daily = Start();
  const engine::DateTime now = TimeUtil::Now();  // 10 March 2025, 09:30
  // The time of 09:30 is dropped from the key: the entry is stored under midnight, and lookups
  // with either time find it.
  daily->OnFinishDaily(now);
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 10)), 1);
  EXPECT_TRUE(daily->IsFinished(now));
  EXPECT_EQ(daily->curSliderNum, 1);
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxSliderNum, 0), 1);
  EXPECT_EQ(ReadFile(kFile), R"({"2025-03-10T00:00:00":1})");
  daily->OnFinishDaily(Day(2025, 3, 10));  // replayed and won again
  EXPECT_EQ(daily->curSliderNum, 1);

  // The unlock is stored as 0 and leaves the counter at 1. It is appended, so the file lists 10
  // March before 2 March.
  daily->OnAdUnlockDay(Day(2025, 3, 2));
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 2)), 0);
  EXPECT_FALSE(daily->IsFinished(Day(2025, 3, 2)));
  EXPECT_EQ(daily->curSliderNum, 1);
  EXPECT_EQ(ReadFile(kFile), R"({"2025-03-10T00:00:00":1,"2025-03-02T00:00:00":0})");
  // Going from 0 to 1 is a first finish, so an unlocked day still counts once it is won.
  daily->OnFinishDaily(Day(2025, 3, 2));
  EXPECT_EQ(daily->curSliderNum, 2);

  // Read back at the next launch.
  daily->PreLoadSaveProgressData();
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 2)), 1);
  // Loading twice into the same controller replaces the counter rather than adding to it.
  EXPECT_EQ(daily->curSliderNum, 2);
}

// The page checks after every calendar level and pays at most one due box per check.
TEST_F(DailyControllerTest, BoxesComeAtFiveFifteenAndThirtyDaysAndTheCycleMovesToTheNextGroup) {
  auto* daily = Start();
  std::vector<std::string> paid;  // "box id@counted days"
  // Notes the counter at the moment of payment. "13@30" below therefore also shows that the
  // callback runs before the finished cycle sets the counter back to 0.
  auto pay = [&](const DailyBoxData& box) {
    paid.push_back(box.ID + "@" + std::to_string(daily->curSliderNum));
  };
  engine::DateTime day = Day(2025, 1, 1);
  // Moves on to a new date each time, since a repeated day would not raise the counter, and checks
  // for a box after each day so that the threshold is caught exactly.
  auto playDays = [&](int n) {
    for (int i = 0; i < n; ++i) {
      daily->OnFinishDaily(day);
      day = *day.TryAddDays(1);
      daily->PayAndClaimBox(pay);
    }
  };
  // 14 days pass the threshold of 5 and stop one short of 15, so a single box is paid.
  playDays(14);
  EXPECT_EQ(paid, (std::vector<std::string>{"11@5"}));
  EXPECT_EQ(daily->curClaimBoxNum, 1);
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxNum, 0), 1);
  playDays(16);
  EXPECT_EQ(paid, (std::vector<std::string>{"11@5", "12@15", "13@30"}));
  // The third box ended the cycle.
  EXPECT_EQ(daily->curClaimBoxNum, 0);
  EXPECT_EQ(daily->curSliderNum, 0);
  EXPECT_EQ(daily->boxGroup, 2);
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxGroup, 0), 2);
  // The fallback -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxSliderNum, -1), 0);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  EXPECT_EQ(daily->allBoxData[0]->ID, "21");

  // After the last group the cycle wraps to group 1.
  playDays(30);
  // Another 30 days bring three more boxes, six in total, and index 5 is the third box of group 2.
  EXPECT_EQ(paid.size(), 6u);
  EXPECT_EQ(paid[5], "23@30");
  EXPECT_EQ(daily->boxGroup, 1);
  EXPECT_EQ(daily->allBoxData[0]->ID, "11");
  EXPECT_FALSE(daily->GetDueBox());
}

TEST_F(DailyControllerTest, TheDayLevelIsTheMonthsRowOfThatDay) {
  auto* daily = Start();
  struct Case {
    engine::DateTime day;
    const char* id;
  };
  // The ID is the month and day in two digits each. The year and the time of day play no part, so
  // 1 January at 23:59:59 still gives "0101".
  for (const Case& c : {Case{Day(2025, 3, 10), "0310"}, Case{Day(2024, 2, 29), "0229"},
                        Case{*engine::DateTime::FromParts(2025, 1, 1, 23, 59, 59), "0101"},
                        Case{Day(2025, 12, 31), "1231"}}) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(daily->GetDailyLevelData(c.day));
    EXPECT_EQ(daily->GetDailyLevelData(c.day)->ID, c.id);
  }
  // Analytics learn today's level from the model.
  ASSERT_TRUE(static_cast<bool>(DirectorHooks::TodayDailyID));
  EXPECT_EQ((*DirectorHooks::TodayDailyID)(), std::optional<std::string>("0310"));
  engine::Destroy(daily->gameObject());
  Frames(1);
  // Callers test the hook before calling it, so it must be empty once its controller is gone.
  EXPECT_FALSE(static_cast<bool>(DirectorHooks::TodayDailyID));
}

using DailyTablesTest = DailyControllerTest;

TEST_F(DailyTablesTest, ShortTablesGiveNoLevelAndNoBoxWithALogLine) {
  // March gets two rows and January none, and the box group lacks its third box.
  UseTables({{"DailyLevelData",
              "*,ID,mMonth,mDay,MapName,mMapPic\n*,0301,3,1,Map01,Map01_Pic\n"
              "*,0302,3,2,Map02,Map02_Pic\n"},
             {"DailyBoxData",
              "*,ID,Group,mBox,rewardItemid,rewardCount\n*,11,1,1,1001,50\n*,12,1,2,1001,60\n"}});
  // 29 counted days and two claimed boxes leave the third box one finished day away.
  prefs().SetValueInt(K::DailyBoxSliderNum, 29, false);
  prefs().SetValueInt(K::DailyBoxNum, 2, false);
  auto* daily = Start();
  EXPECT_TRUE(console->ContainsSubstring("month 3 has 2 levels for 31 days"));
  EXPECT_TRUE(console->ContainsSubstring("month 1 has 0 levels for 31 days"));
  EXPECT_TRUE(console->ContainsSubstring("box group 1 has 2 boxes for 3"));
  EXPECT_EQ(daily->GetDailyLevelData(Day(2025, 3, 2))->ID, "0302");
  EXPECT_FALSE(daily->GetDailyLevelData(Day(2025, 3, 3)));
  EXPECT_FALSE(daily->GetDailyLevelData(Day(2025, 1, 1)));
  // An unset hook and a hook that returns nothing are both accepted here, as there is no row for
  // 10 March.
  EXPECT_FALSE(DirectorHooks::TodayDailyID ? (*DirectorHooks::TodayDailyID)() : std::nullopt);

  // 30 days reached, but the group has no third box: nothing due, nothing paid.
  daily->OnFinishDaily(Day(2025, 3, 1));
  EXPECT_EQ(daily->curSliderNum, 30);
  int pays = 0;
  EXPECT_FALSE(daily->PayAndClaimBox([&](const DailyBoxData&) { ++pays; }));
  EXPECT_EQ(pays, 0);
  engine::Destroy(daily->gameObject());
  Frames(1);

  // A stored box index past the three boxes.
  prefs().SetValueInt(K::DailyBoxNum, 3, false);
  daily = Start();
  EXPECT_TRUE(console->ContainsSubstring("stored box index 3 is past the three boxes"));
  EXPECT_FALSE(daily->GetDueBox());
}

TEST_F(DailyControllerTest, CalendarToolMonthFacts) {
  auto* tool = Place<CalendarTool>();
  EXPECT_EQ(CalendarTool::Instance(), tool);
  EXPECT_EQ(tool->CurDateTime, *engine::DateTime::FromParts(2025, 3, 10, 9, 30, 0));
  struct Case {
    engine::DateTime day;
    int32_t days, firstWeekDay;
    const char *name, *month, *date;
    bool otherMonth;
  };
  // Weekdays count from Sunday as 0: 1 February 2024 was a Thursday, hence 4. The last column is
  // true for a month other than the clock's March 2025, earlier or later, and March 2024 shows
  // that the year is compared as well.
  for (const Case& c : {Case{Day(2024, 2, 5), 29, 4, "February", "202402", "20240205", true},
                        Case{Day(2025, 2, 28), 28, 6, "February", "202502", "20250228", true},
                        Case{Day(2025, 3, 31), 31, 6, "March", "202503", "20250331", false},
                        Case{Day(2024, 3, 10), 31, 5, "March", "202403", "20240310", true},
                        Case{Day(2025, 12, 1), 31, 1, "December", "202512", "20251201", true}}) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(tool->GetMonthDays(c.day), c.days);
    EXPECT_EQ(tool->GetMonthFirstWeekDay(c.day), c.firstWeekDay);
    EXPECT_EQ(tool->GetMonthName(c.day), c.name);
    EXPECT_EQ(tool->GetMonthStr(c.day), c.month);
    EXPECT_EQ(tool->GetDayStr(c.day), c.date);
    EXPECT_EQ(tool->ShowNextMonth(c.day), c.otherMonth);
  }
  EXPECT_EQ(tool->WeekDay[0], "Sun");
}

}  // namespace
}  // namespace game
