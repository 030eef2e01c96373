#include "menu/daily_controller.h"

#include <gtest/gtest.h>

#include "foundation/prefs_constant_var.h"
#include "tests/menu/menu_save_fixture.h"

namespace game {
namespace {

using K = PrefsConstantVar;
const char* const kFile = "LevelCacheData/Daily/DailySaveData";

engine::DateTime Day(int32_t y, int32_t m, int32_t d) {
  return *engine::DateTime::FromParts(y, m, d);
}

class DailyControllerTest : public MenuSaveTest {
 protected:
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
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxGroup, 0), 1);
  EXPECT_EQ(daily->curClaimBoxNum, 0);
  EXPECT_EQ(daily->curSliderNum, 0);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(daily->allBoxData[i]->mBox, i + 1);
  EXPECT_TRUE(daily->SaveDailyDic.empty());
  EXPECT_EQ(daily->GetDayState(Day(2025, 3, 10)), -1);
  EXPECT_EQ(daily->AllLevelData.get(2)->size(), 29u);

  daily->SaveEventData();
  EXPECT_FALSE(engine::Files::Exists(data.path() / kFile));
}

TEST_F(DailyControllerTest, StoredStateIsReadBackAndOldDaysAreForgotten) {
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

  daily->SaveEventData();
  EXPECT_EQ(ReadFile(kFile),
            R"({"2024-03-01T00:00:00":1,"2024-03-05T00:00:00":1,"2025-03-09T00:00:00":0})");
}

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

TEST_F(DailyControllerTest, StoredGroupWithoutRowsFallsBackToGroupOne) {
  prefs().SetValueInt(K::DailyBoxGroup, 7, false);
  auto* daily = Start();
  EXPECT_EQ(daily->boxGroup, 1);
  EXPECT_EQ(prefs().GetValueInt(K::DailyBoxGroup, 0), 1);
  ASSERT_EQ(daily->allBoxData.size(), 3u);
  EXPECT_EQ(daily->allBoxData[0]->Group, 1);
}

TEST_F(DailyControllerTest, UnparsableFileStartsEmptyAndIsLogged) {
  for (const char* text : {"{\"2024-03-05T00:00:00\":", "{\"yesterday\":1}",
                           "{\"2024-03-05T00:00:00\":\"done\"}", "{\"2024-02-30T00:00:00\":1}"}) {
    SCOPED_TRACE(text);
    WriteFile(kFile, text);
    console->Clear();
    auto* daily = Start();
    EXPECT_TRUE(daily->SaveDailyDic.empty());
    EXPECT_TRUE(console->ContainsSubstring("Source: read save daily Level from JSON: "));
    EXPECT_TRUE(console->ContainsSubstring("Daily Level Read File Error:"));
    EXPECT_EQ(ReadFile(kFile), text);  // kept until the next write replaces it
    EXPECT_EQ(daily->boxGroup, 1);     // the cycle still loads
    engine::Destroy(daily->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace game
