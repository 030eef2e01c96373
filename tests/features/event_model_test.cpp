// The event model on small tables with a set clock and a seeded generator: which event each page
// shows across its yearly windows (running, waiting, across New Year, unreadable), the draw of
// sub-levels, a run with its record rules (best time, replays, renewal, boxes) and a box claim
// that lands in one store commit with its payment.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/native/firebase_manager.h"
#include "engine/core/random.h"
#include "engine/data/kv_store.h"
#include "features/event_controller.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "tests/features/save_fixture.h"
#include "tests/support/killed_child.h"

namespace game {
namespace {

// Page 1 ordinary; page 2 looping, its rows 22 and 23 starting on the same day of the year;
// page 3 ordinary across New Year; page 4 looping with an unreadable first row; page 5 only
// unreadable rows.
constexpr const char* kTriggers =
    "*,TimeID,StartTime,EndTime,mPage,IsLoop,eventid\n"
    "*,11,01/03/2024 00:00:00,31/03/2024 23:59:59,1,0,9\n"
    "*,12,01/05/2024 00:00:00,31/05/2024 23:59:59,1,0,7\n"
    "*,21,01/07/2024 00:00:00,31/07/2024 23:59:59,2,1,8\n"
    "*,22,01/09/2024 00:00:00,30/09/2024 23:59:59,2,1,10\n"
    "*,23,01/09/2023 00:00:00,30/09/2023 23:59:59,2,1,11\n"
    "*,31,20/12/2024 00:00:00,05/01/2025 23:59:59,3,0,13\n"
    "*,41,01/03/2024 00:00:00,31/03/2024 24:00:00,4,1,14\n"
    "*,42,10/03/2024 00:00:00,20/03/2024 23:59:59,4,0,12\n"
    "*,51,1/2/2024,05/02/2024 00:00:00,5,1,15\n";

// Theme 1 has five levels, theme 2 two, theme 3 none. Event 9 counts 4 and 6 items in its first
// two sub-levels (5 after); event "x" has an ID that is no number.
constexpr const char* kEvents =
    "*,ID,mThemeType,mAllLevel,mLevelCountStr,Param1,Param2,mRewards\n"
    "*,7,1,3,,5,10,1#2#3\n"
    "*,8,1,3,,5,10,1#2#3\n"
    "*,9,1,3,4#6,5,10,1#2#3\n"
    "*,10,2,3,,5,10,1#2#3\n"
    "*,11,1,3,,5,10,1#2#3\n"
    "*,12,1,3,,5,10,1#2#3\n"
    "*,13,3,3,,5,10,1#2#3\n"
    "*,14,1,3,,5,10,1#2#3\n"
    "*,15,1,3,,5,10,1#2#3\n";

constexpr const char* kLevels =
    "*,ID,Theme,MapName,mMapAsset,mSceneAsset,mFindItemsAsset,mFindDataAsset\n"
    "*,10,1,A,A_Map,A_Scene,A_Items,A_Find\n"
    "*,9,1,B,B_Map,B_Scene,B_Items,B_Find\n"
    "*,2,1,C,C_Map,C_Scene,C_Items,C_Find\n"
    "*,30,1,D,D_Map,D_Scene,D_Items,D_Find\n"
    "*,4,1,E,E_Map,E_Scene,E_Items,E_Find\n"
    "*,201,2,F,F_Map,F_Scene,F_Items,F_Find\n"
    "*,202,2,G,G_Map,G_Scene,G_Items,G_Find\n";

class EventModelTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
      if (name == "EventTimeTriggerData") return kTriggers;
      if (name == "EventData") return kEvents;
      if (name == "EventLevelData") return kLevels;
      return std::nullopt;
    });
    DataManager::ClearAllData();
    DataManager::InitData(nullptr);
    engine::Random::Seed(7);
    c = Make<EventController>();
  }
  void TearDown() override {
    DataReader::SetBundleTableLoader(nullptr);
    SaveTest::TearDown();
  }

  // The page events as "page:id" and whether each runs ("*").
  std::vector<std::string> Pages() {
    std::vector<std::string> out;
    for (const auto& [page, event] : c->PageEventsDic)
      out.push_back(std::to_string(page) + ":" + event->ID +
                    (EventController::IsRunning(*event) ? "*" : ""));
    return out;
  }
  std::shared_ptr<EventData> Event(const std::string& id) {
    return DataManager::GetEventDataById(id);
  }
  // An event in the window of trigger `timeId`, as the page choice leaves it.
  std::shared_ptr<EventData> InWindow(const std::string& id, const std::string& timeId) {
    auto event = Event(id);
    event->curTime = DataManager::GetEventTimeTriggerDataById(timeId);
    return event;
  }
  static std::vector<std::string> Ids(const RowList<EventLevelData>& levels) {
    std::vector<std::string> ids;
    for (const auto& l : levels) ids.push_back(l->ID);
    return ids;
  }
  // Plays the current run to its end, one sub-level after another, with these run times.
  std::vector<bool> Play(const std::vector<float>& times) {
    std::vector<bool> ends;
    for (float t : times) ends.push_back(c->FinisedEventLevel(t));
    return ends;
  }
  static std::string Completed(const std::string& id, int32_t seconds) {
    return "Hide_complete|Hide_complete_param|" + id + "|Hide_complete_time_param|" +
           FirebaseManager::EventTimeBucket(seconds);
  }
  static std::string Boxes(const std::string& id, int32_t boxes) {
    return "Hide_complete_box|Hide_complete_ID_param|" + id + "|Hide_complete_box_param|" +
           std::to_string(boxes) + "box";
  }

  EventController* c = nullptr;
};

TEST_F(EventModelTest, EachPageShowsItsRunningOrSoonestEventAcrossTheYear) {
  struct Case {
    engine::DateTime now;
    std::vector<std::string> pages;
    std::string firstOpen, firstNewOpen;
  } cases[] = {
      // Page 1's March window runs; page 2 waits for July; page 4 skips its unreadable row and
      // runs row 42; numeric order picks 12 over 9.
      {D(2026, 3, 15, 12), {"1:9*", "2:8", "4:12*"}, "9", "12"},
      // Nothing runs: an ordinary page shows nothing; page 2's two September rows start
      // together and the earlier row wins; the first page event stands in for a running one.
      {D(2026, 8, 10), {"2:10", "4:12"}, "10", "10"},
      // A window's start itself runs.
      {D(2026, 7, 1), {"2:8*", "4:12"}, "8", "8"},
      // Across New Year: running in late December and in early January, closed after.
      {D(2026, 12, 28, 10), {"2:8", "3:13*", "4:12"}, "13", "13"},
      {D(2027, 1, 5, 23, 59, 59), {"2:8", "3:13*", "4:12"}, "13", "13"},
      {D(2027, 1, 6), {"2:8", "4:12"}, "8", "8"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.now.ToStoredString());
    engine::Clock::Set(k.now);
    c->CheckStartEvent();
    EXPECT_EQ(Pages(), k.pages);
    ASSERT_TRUE(c->GetFirstOpenEvent());
    EXPECT_EQ(c->GetFirstOpenEvent()->ID, k.firstOpen);
    EXPECT_EQ(c->GetFirstNewOpenEvent()->ID, k.firstNewOpen);
  }
  // The chosen window is kept on the event for its texts and countdowns.
  EXPECT_EQ(c->PageEventsDic.get(4)->get()->curTime->TimeID, "42");
  // Unreadable rows are told by their own row, once each.
  EXPECT_TRUE(
      console->ContainsSubstring("EventTimeTriggerData ID:41:is Error:31/03/2024 24:00:00"));
  EXPECT_TRUE(console->ContainsSubstring("EventTimeTriggerData ID:51:is Error:1/2/2024"));

  // No page event at all: none.
  DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
    if (name == "EventTimeTriggerData") return "*,TimeID,StartTime,EndTime,mPage,IsLoop,eventid\n";
    return std::nullopt;
  });
  DataManager::ClearAllData();
  DataManager::InitData(nullptr);
  c->CheckStartEvent();
  EXPECT_TRUE(c->PageEventsDic.empty());
  EXPECT_EQ(c->GetFirstOpenEvent(), nullptr);
  EXPECT_EQ(c->GetFirstNewOpenEvent(), nullptr);
}

TEST_F(EventModelTest, AnIdThatIsNoNumberCountsAsZeroForTheNewestEvent) {
  engine::Clock::Set(D(2026, 3, 15));
  auto running = [](const std::string& id) {
    auto e = std::make_shared<EventData>();
    e->ID = id;
    e->curTime = DataManager::GetEventTimeTriggerDataById("11");
    return e;
  };
  c->PageEventsDic.insert_or_assign(1, running("x"));
  c->PageEventsDic.insert_or_assign(2, running("-3"));
  EXPECT_EQ(c->GetFirstNewOpenEvent()->ID, "x");
  EXPECT_TRUE(console->ContainsSubstring("Event ID \"x\" is not a number; counted as 0"));
  c->PageEventsDic.insert_or_assign(3, running("2"));
  EXPECT_EQ(c->GetFirstNewOpenEvent()->ID, "2");
}

TEST_F(EventModelTest, SubLevelsAreDrawnFromTheThemeWithTheSeededGenerator) {
  const std::vector<std::string> table = Ids(*DataManager::GetEventLevelDataByTheme(1));
  std::set<std::vector<std::string>> draws;
  for (int i = 0; i < 6; ++i) {
    c->RefreshSubLevel(*Event("7"));
    const auto& drawn = *c->SubLevelDic.get("7");
    ASSERT_EQ(drawn.size(), 3u);
    const auto ids = Ids(drawn);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);  // no level twice
    for (const auto& id : ids) EXPECT_NE(std::find(table.begin(), table.end(), id), table.end());
    draws.insert(ids);
    EXPECT_EQ(c->GetFirstSubLevel(*Event("7"))->ID, ids.front());
  }
  EXPECT_GT(draws.size(), 1u);                                       // each draw is fresh
  EXPECT_EQ(Ids(*DataManager::GetEventLevelDataByTheme(1)), table);  // the table keeps its order

  // The same seed draws the same.
  engine::Random::Seed(99);
  c->RefreshSubLevel(*Event("7"));
  const auto first = Ids(*c->SubLevelDic.get("7"));
  engine::Random::Seed(99);
  c->RefreshSubLevel(*Event("7"));
  EXPECT_EQ(Ids(*c->SubLevelDic.get("7")), first);

  // A theme with fewer levels gives a shorter run; one with none gives no sub-level.
  c->RefreshSubLevel(*Event("10"));
  EXPECT_EQ(c->SubLevelDic.get("10")->size(), 2u);
  c->RefreshSubLevel(*Event("13"));
  EXPECT_TRUE(c->SubLevelDic.get("13")->empty());
  EXPECT_EQ(c->GetFirstSubLevel(*Event("13")), nullptr);
  EXPECT_TRUE(console->ContainsSubstring("Event 13 has no sub-level: theme 3 has no levels"));
  EXPECT_EQ(c->GetFirstSubLevel(*Event("8")), nullptr);  // never drawn

  // Test-level mode: every level of the theme in numeric ID order.
  EventController::IsTestLevelHook = [] { return true; };
  c->RefreshSubLevel(*Event("7"));
  EXPECT_EQ(Ids(*c->SubLevelDic.get("7")), (std::vector<std::string>{"2", "4", "9", "10", "30"}));
}

TEST_F(EventModelTest, ARunPlaysEverySubLevelAndKeepsTheBestTime) {
  engine::Clock::Set(D(2026, 3, 15));
  auto event = InWindow("9", "11");
  c->RefreshSubLevel(*event);
  const auto drawn = *c->SubLevelDic.get("9");
  c->InitPlayEvent(event);
  EXPECT_EQ(c->curLevelDataList, drawn);
  std::vector<int> layout(10);
  std::vector<size_t> counts;
  std::vector<std::string> played;
  for (int i = 0; i < 3; ++i) {
    played.push_back(c->GetCurEventLevelData()->ID);
    EXPECT_EQ(c->GetNextEventLevelData(), i < 2 ? drawn[static_cast<size_t>(i) + 1] : nullptr);
    counts.push_back(c->GetEventItems(layout).size());
    if (i == 0) c->OnEnterEvent();
    EXPECT_EQ(c->FinisedEventLevel(30.0f * static_cast<float>(i + 1) + 5.7f), i == 2);
    EXPECT_FLOAT_EQ(c->curUsedTime, 30.0f * static_cast<float>(i + 1) + 5.7f);
  }
  EXPECT_EQ(played, Ids(drawn));
  EXPECT_EQ(counts, (std::vector<size_t>{4, 6, 5}));  // the item counts, 5 past the list
  EXPECT_EQ(c->GetCurEventLevelData(), nullptr);      // past the end: none
  const SaveProgressEventData* record = c->GetSaveData("9");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->totalTime, 95);  // 95.7 s, the fraction cut off
  EXPECT_EQ(record->playstate, 2);
  EXPECT_EQ(record->startTime, "01/03/2024 00:00:00");
  EXPECT_EQ(record->endTime, "31/03/2024 23:59:59");
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Hide_begin|Hide_begin_param|9", Completed("9", 95)}));
  EXPECT_EQ(Stored(PrefsConstantVar::EventSaveData),
            "{\"9\":{\"eventid\":\"9\",\"totalTime\":95,\"startTime\":\"01/03/2024 00:00:00\","
            "\"endTime\":\"31/03/2024 23:59:59\",\"curclaimBox\":0,\"playstate\":2}}");

  // Replays: entering reports the replay and stores nothing; a slower run keeps 95, a faster
  // one stores 80; neither counts as a first completion.
  for (float total : {120.0f, 80.4f}) {
    host->ClearCalls();
    const std::string before = Stored(PrefsConstantVar::EventSaveData);
    c->InitPlayEvent(event);
    c->OnEnterEvent();
    EXPECT_EQ(Stored(PrefsConstantVar::EventSaveData), before);
    EXPECT_EQ(Play({10, 20, total}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Events(), std::vector<std::string>{"Hide_retry_box|Hide_retry_ID_param|9|"
                                                 "Hide_retry_box_param|box_0"});
  }
  EXPECT_EQ(c->GetSaveData("9")->totalTime, 80);

  // Boxes only rise, and are stored at once; without a record a claim does nothing.
  for (auto [box, kept] : {std::pair{1, 1}, {3, 3}, {2, 3}}) {
    c->OnClaimEventBox(*event, box);
    EXPECT_EQ(c->GetSaveData("9")->curclaimBox, kept);
  }
  EXPECT_NE(Stored(PrefsConstantVar::EventSaveData).find("\"curclaimBox\":3"), std::string::npos);
  c->OnClaimEventBox(*Event("7"), 1);
  EXPECT_EQ(c->GetSaveData("7"), nullptr);
  EXPECT_TRUE(console->ContainsSubstring("Box 1 of event 7 claimed without a record"));
}

TEST_F(EventModelTest, TheNextWindowOfAnEventStartsAFreshRecord) {
  // A record of last March's window with boxes taken, still in memory when the May window of
  // the same event (row 12 names event 7 on page 1) begins.
  engine::Clock::Set(D(2026, 5, 2));
  SaveProgressEventData old{"7", 61, "01/03/2024 00:00:00", "31/03/2024 23:59:59", 2, 2};
  for (bool finishFirst : {false, true}) {
    SCOPED_TRACE(finishFirst);
    host->ClearCalls();
    c->SaveEventDic.insert_or_assign("7", old);
    auto event = InWindow("7", "12");
    c->InitPlayEvent(event);
    if (finishFirst) {
      c->OnFinishEvent(*event, 70.2f);
    } else {
      c->OnEnterEvent();
    }
    const SaveProgressEventData& renewed = *c->GetSaveData("7");
    EXPECT_EQ(renewed.startTime, "01/05/2024 00:00:00");
    EXPECT_EQ(renewed.endTime, "31/05/2024 23:59:59");
    EXPECT_EQ(renewed.curclaimBox, 0);
    EXPECT_EQ(renewed.playstate, finishFirst ? 2 : 1);
    EXPECT_EQ(renewed.totalTime, finishFirst ? 70 : 2147483647);
    // The old window's boxes are reported as a closed window's are.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            Boxes("7", 2),
                            finishFirst ? Completed("7", 70) : "Hide_begin|Hide_begin_param|7"}));
  }
}

TEST_F(EventModelTest, AnEventWithoutWindowOrRunRecordsNothing) {
  auto event = Event("8");
  event->curTime = nullptr;
  c->InitPlayEvent(event);
  c->OnEnterEvent();
  c->OnFinishEvent(*event, 10);
  EXPECT_TRUE(c->SaveEventDic.empty());
  EXPECT_TRUE(console->ContainsSubstring("Event 8 has no window"));

  // Without a run: no sub-level, no next one, and the items are all taken.
  auto* idle = Make<EventController>();
  EXPECT_EQ(idle->GetCurEventLevelData(), nullptr);
  EXPECT_EQ(idle->GetNextEventLevelData(), nullptr);
  EXPECT_FALSE(idle->CanStartCurEvent());
  std::vector<int> items{1, 2, 3};
  EXPECT_EQ(idle->GetEventItems(items).size(), 3u);
  EXPECT_TRUE(idle->FinisedEventLevel(5));  // ends, nothing to record
}

TEST_F(EventModelTest, ABoxClaimAndItsPaymentLandInOneStoreCommit) {
  engine::Clock::Set(D(2026, 3, 15));
  auto event = InWindow("9", "11");
  c->InitPlayEvent(event);
  c->OnFinishEvent(*event, 50);
  UserInfor::SetCoin(10);
  Frames(1);
  for (bool frameEnded : {false, true}) {
    testing_support::InKilledChild([&] {
      c->OnClaimEventBox(*event, 1);
      UserInfor::SetCoin(UserInfor::Coin() + 30);
      if (frameEnded) Frames(1);
    });
    engine::KeyValueStore stored(engine::KeyValueStore::Shared().File());
    const bool claimed =
        stored.GetString(PrefsConstantVar::EventSaveData, "").find("\"curclaimBox\":1") !=
        std::string::npos;
    EXPECT_EQ(claimed, frameEnded);
    EXPECT_EQ(stored.GetInt(PrefsConstantVar::Coin, -1), frameEnded ? 40 : 10);
  }
}

}  // namespace
}  // namespace game
