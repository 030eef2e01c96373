/*
 * Checks how saved event progress is loaded, pruned and written back as the clock moves, and which
 * demo events are open on a given day. The save tests set the clock and store JSON text before
 * they call PreLoadSaveProgressData, then compare the controller's records, the stored text and
 * the reported events. Both inputs must be in place first, because the load decides which records
 * survive.
 */
#include "features/event_controller.h"

#include <gtest/gtest.h>

#include "engine/data/clock.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_modes.h"
#include "tests/features/save_fixture.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::EventSaveData; }

using EventSaveTest = SaveTest;

// Builds one JSON member in the exact field order and spacing that the controller writes, because
// the tests compare stored text character for character. The arguments go in unescaped, so they
// must hold no quotes or backslashes.
std::string Record(const std::string& id, const std::string& start, const std::string& end,
                   int boxes) {
  return "\"" + id + "\":{\"eventid\":\"" + id + "\",\"totalTime\":95,\"startTime\":\"" + start +
         "\",\"endTime\":\"" + end + "\",\"curclaimBox\":" + std::to_string(boxes) +
         ",\"playstate\":2}";
}

TEST_F(EventSaveTest, RecordsOfRunningWindowsAreReadBackUnchanged) {
  // A window given for 2023 runs every year.
  engine::Clock::Set(D(2025, 3, 7, 0, 0, 0));
  // The clock stands exactly on the end of record 9's window, at midnight on 7 March, so this also
  // shows that the end moment still counts as running. Dates are day first, and record 12 covers a
  // whole year.
  const std::string text = "{" + Record("9", "01/03/2023 00:00:00", "07/03/2023 00:00:00", 2) +
                           "," + Record("12", "01/01/2020 00:00:00", "31/12/2020 23:59:59", 0) +
                           "}";
  Store(Key(), text);
  auto* c = Make<EventController>();
  c->PreLoadSaveProgressData();
  ASSERT_EQ(c->SaveEventDic.size(), 2u);
  ASSERT_TRUE(c->GetSaveData("9"));
  EXPECT_EQ(c->GetSaveData("9")->totalTime, 95);
  // curclaimBox is 2, and box 2 counts as claimed while box 3 doesn't.
  EXPECT_TRUE(c->GetSaveData("9")->IsClaimedBox(2));
  EXPECT_FALSE(c->GetSaveData("9")->IsClaimedBox(3));
  EXPECT_EQ(c->GetSaveData("7"), nullptr);
  EXPECT_EQ(Stored(Key()), text);
  EXPECT_TRUE(Events().empty());
}

TEST_F(EventSaveTest, RecordsOfClosedOrIncompleteWindowsAreDroppedWithTheirBoxes) {
  // One second past the end of record 9's window, which is enough to close it. Record 12 runs to
  // 31 March and is the one to survive.
  engine::Clock::Set(D(2025, 3, 7, 0, 0, 1));
  Store(Key(), "{" + Record("9", "01/03/2023 00:00:00", "07/03/2023 00:00:00", 2) + "," +
                   Record("12", "01/03/2023 00:00:00", "31/03/2023 00:00:00", 1) + "," +
                   Record("13", "", "31/03/2023 00:00:00", 0) + "," +
                   Record("14", "01/03/2023 00:00:00", "March", 3) + "}");
  auto* c = Make<EventController>();
  c->PreLoadSaveProgressData();
  ASSERT_EQ(c->SaveEventDic.size(), 1u);
  EXPECT_TRUE(c->GetSaveData("12"));
  EXPECT_EQ(Stored(Key()),
            "{" + Record("12", "01/03/2023 00:00:00", "31/03/2023 00:00:00", 1) + "}");
  EXPECT_TRUE(console->ContainsSubstring(
      "Event record 14 has a window that cannot be read (\"01/03/2023 00:00:00\" to \"March\"); "
      "dropped"));
  // Each dropped record is reported once, in stored order, with its own box count; the surviving
  // record 12 reports nothing.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{
                "Hide_complete_box|Hide_complete_ID_param|9|Hide_complete_box_param|2box",
                "Hide_complete_box|Hide_complete_ID_param|13|Hide_complete_box_param|0box",
                "Hide_complete_box|Hide_complete_ID_param|14|Hide_complete_box_param|3box"}));

  // The last record gone: the key goes too.
  engine::Clock::Set(D(2025, 4, 1, 0, 0, 0));
  // Loads again on the same controller, so the record kept by the first load has to leave the
  // dictionary as well as the prefs.
  c->PreLoadSaveProgressData();
  EXPECT_TRUE(c->SaveEventDic.empty());
  EXPECT_FALSE(prefs().HasKey(Key()));
}

TEST_F(EventSaveTest, UnparsableTextIsDeletedAndProgressStartsEmpty) {
  engine::Clock::Set(D(2025, 3, 2, 0, 0, 0));
  // Three ways to fail: JSON that breaks off, valid JSON that is an array instead of an object,
  // and a word where totalTime needs a number.
  for (const char* bad : {"{\"9\":{", "[1,2]", R"({"9":{"totalTime":"fast"}})"}) {
    SCOPED_TRACE(bad);
    // Drops the lines of the previous round, so an old failure can't satisfy this round's check.
    console->Clear();
    Store(Key(), bad);
    auto* c = Make<EventController>();
    c->PreLoadSaveProgressData();
    EXPECT_TRUE(FailureLogged());
    EXPECT_TRUE(c->SaveEventDic.empty());
    EXPECT_FALSE(prefs().HasKey(Key()));
  }
}

TEST_F(EventSaveTest, OnTheDemoClockOneEventRunsOneWaitsAndOneCrossesNewYear) {
  engine::Clock::Set(D(2026, 12, 28, 10, 0, 0));
  auto* c = Make<EventController>();
  c->CheckStartEvent();
  std::vector<std::string> pages;
  // Each entry reads page:ID, with a star when the event is running, so "2:2" is event 2 on page
  // 2, still waiting.
  for (const auto& [page, event] : c->PageEventsDic) {
    pages.push_back(std::to_string(page) + ":" + event->ID +
                    (EventController::IsRunning(*event) ? "*" : ""));
    // Every demo event has its sub-levels on generated maps.
    c->RefreshSubLevel(*event);
    EXPECT_EQ(c->SubLevelDic.get(event->ID)->size(), static_cast<size_t>(event->mAllLevel));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"1:4*", "2:2", "3:5*"}));
  const auto crossing = c->PageEventsDic.get(3)->get()->curTime;
  EXPECT_GT(crossing->StartDateTime().Year(), 0);
  // A start year below the end year shows that the window was laid across New Year and not folded
  // into one year.
  EXPECT_LT(crossing->StartDateTime().Year(), crossing->EndDateTime().Year());
  // Event 4 is running too, yet the one returned is event 5 from page 3.
  EXPECT_EQ(c->GetFirstNewOpenEvent()->ID, "5");
}

}  // namespace
}  // namespace game
