/*
 * Checks how the daily record of the missing-item quest is loaded, with days that turn at 04:00
 * instead of midnight. PreLoadSaveProgressData reads the stored record or makes a new one, and
 * starts a new day when the stored end has passed. The tests compare curSaveData with what was
 * written back to the store. The last one lets the clock run with the frames to see the day turn
 * without another load.
 */
#include "features/missing_controller.h"

#include <gtest/gtest.h>

#include "engine/data/clock.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::MissingSaveData; }

class MissingSaveTest : public SaveTest {
 protected:
  // A failed parse fails the test but still returns a default record, so the caller's checks go on
  // without touching an empty optional.
  game::SaveMissingData StoredRecord() {
    auto r = MessageParser::ParseMessage<game::SaveMissingData>(Stored(Key()), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(game::SaveMissingData{});
  }
};

TEST_F(MissingSaveTest, FirstStartMakesARecordForTheFirstRowUntilTheNextFourOClock) {
  engine::Clock::Set(D(2025, 6, 10, 3, 59, 59));
  auto* c = Make<MissingController>();
  c->PreLoadSaveProgressData();
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->curid, "1");
  EXPECT_EQ(c->curSaveData->ShowPop, 1);
  EXPECT_EQ(c->curSaveData->TimeStr, "10/06/2025 04:00:00");
  ASSERT_TRUE(c->curMissingData);
  EXPECT_EQ(c->curMissingData->ID, "1");
  EXPECT_EQ(StoredRecord().TimeStr, "10/06/2025 04:00:00");

  // At 04:00 exactly the next turn is tomorrow's.
  engine::Clock::Set(D(2025, 6, 10, 4, 0, 0));
  // The same controller reads back the record it just stored; an end equal to the clock already
  // counts as passed.
  c->PreLoadSaveProgressData();
  EXPECT_EQ(c->curSaveData->TimeStr, "11/06/2025 04:00:00");
}

TEST_F(MissingSaveTest, AStoredDayThatGoesOnIsReadBackUnchanged) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  const std::string text =
      R"({"isShowMissing":1,"curid":"2","curItemName":"Cup","curMaxFinishedCount":1,)"
      R"("curFinishedCount":1,"curDeltaNum":2,"TimeStr":"11/06/2025 04:00:00","isInit":1,)"
      R"("itemNames":["Hat","Cup","Pen"],"curInLevel":1003,"curPeoIndexPos":4,"ShowPop":0})";
  Store(Key(), text);
  auto* c = Make<MissingController>();
  c->PreLoadSaveProgressData();
  ASSERT_TRUE(c->curSaveData);
  // The whole record is compared as text, so the literal above must keep the writer's field order.
  EXPECT_EQ(MessageParser::ParseToString(*c->curSaveData), text);
  EXPECT_EQ(c->curMissingData->ID, "2");
  EXPECT_EQ(c->NextTime, D(2025, 6, 11, 4, 0, 0));
  EXPECT_FALSE(c->IsWaiting);
  EXPECT_EQ(Stored(Key()), text);
}

TEST_F(MissingSaveTest, UnparsableTextIsDeletedAndAFreshRecordStarts) {
  engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
  Store(Key(), "{\"curid\":");
  auto* c = Make<MissingController>();
  c->PreLoadSaveProgressData();
  EXPECT_TRUE(FailureLogged());
  ASSERT_TRUE(c->curSaveData);
  EXPECT_EQ(c->curSaveData->curid, "1");
  EXPECT_EQ(c->curSaveData->ShowPop, 1);
  EXPECT_EQ(StoredRecord().curid, "1");
}

TEST_F(MissingSaveTest, DayTurnRotatesTheNamesOfALostItemAndResetsTheDay) {
  engine::Clock::Set(D(2025, 6, 11, 5, 0, 0));
  Store(Key(), R"({"isShowMissing":1,"curid":"1","curItemName":"C","curMaxFinishedCount":2,)"
               R"("curFinishedCount":2,"curDeltaNum":3,"TimeStr":"11/06/2025 04:00:00","isInit":1,)"
               R"("itemNames":["A","B","C","D"],"ShowPop":0})");
  auto* c = Make<MissingController>();
  c->PreLoadSaveProgressData();
  const auto& s = *c->curSaveData;
  // The names turn left by the day's two finds: A, B, C, D becomes C, D, A, B. The lost item C is
  // now first, so it still matches the count, which restarts at 0.
  EXPECT_EQ(s.itemNames, (std::vector<std::string>{"C", "D", "A", "B"}));
  EXPECT_EQ(s.isInit, 1);
  // Only the daily count is reset; this one carries over to the next day while an item is lost.
  EXPECT_EQ(s.curMaxFinishedCount, 2);
  EXPECT_EQ(s.curFinishedCount, 0);
  EXPECT_EQ(s.curDeltaNum, 0);
  EXPECT_EQ(s.ShowPop, 1);
  EXPECT_EQ(s.TimeStr, "12/06/2025 04:00:00");

  // Without a lost item the names are drawn again and the row's count restarts.
  Store(Key(), R"({"isShowMissing":0,"curid":"","curMaxFinishedCount":2,"curFinishedCount":2,)"
               R"("TimeStr":"","isInit":1,"itemNames":["A","B"]})");
  // An empty curid falls back to the first row, and an empty TimeStr counts as a day that has
  // ended.
  c->PreLoadSaveProgressData();
  EXPECT_EQ(c->curSaveData->curid, "1");
  EXPECT_EQ(c->curSaveData->isInit, 0);
  EXPECT_EQ(c->curSaveData->curMaxFinishedCount, 0);
  // The old names stay for now; isInit at 0 marks them as due to be drawn again.
  EXPECT_EQ(c->curSaveData->itemNames, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MissingSaveTest, DailyCapWaitsForFourOClockWhileTheGameRuns) {
  engine::Clock::Set(D(2025, 6, 11, 3, 59, 57));
  // Without this the set time would stand still and the wait could not end.
  engine::Clock::SetFollowsFrames(true);
  // Row 1 allows 3 finds a day.
  Store(Key(), R"({"curid":"1","curFinishedCount":3,"curMaxFinishedCount":0,)"
               R"("TimeStr":"11/06/2025 04:00:00","isInit":1,"itemNames":["A"]})");
  auto* c = Make<MissingController>();
  c->PreLoadSaveProgressData();
  EXPECT_TRUE(c->IsWaiting);
  EXPECT_EQ(c->curSaveData->curFinishedCount, 3);
  // At 60 frames a second this reaches 03:59:59, still waiting; the next three seconds pass 04:00.
  Frames(60 * 2);
  EXPECT_TRUE(c->IsWaiting);
  Frames(60 * 3);
  EXPECT_FALSE(c->IsWaiting);
  EXPECT_EQ(c->curSaveData->curFinishedCount, 0);
  // The turn made during play is stored too, not just held in memory.
  EXPECT_EQ(StoredRecord().TimeStr, "12/06/2025 04:00:00");
}

}  // namespace
}  // namespace game
