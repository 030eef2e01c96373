/*
 * Drives the manager's recording calls and compares the exact lines that reach the host, in order,
 * and in several tests the text or numbers left in the preferences store. A line is the event name
 * followed by parameter name and value pairs, joined by bars. Some calls take the level as an
 * argument, while others read it from the CurrentPlay hook, which has to be installed before them.
 * What was already sent is remembered in the store, so calls inside one test build on each other
 * and reordering them changes the expected lines.
 */
#include "content/native/firebase_manager.h"

#include <gtest/gtest.h>

#include "content/native/platform.h"
#include "foundation/playerprefs_manager.h"
#include "tests/native/native_fixture.h"

namespace {

using game::FirebaseManager;
using game::GameType;
using game::ToolType;
using Lines = std::vector<std::string>;

class FirebaseManagerTest : public testing_support::NativeTest {
 protected:
  FirebaseManager* fm() { return FirebaseManager::Instance(); }
  // The fallback text makes an absent key differ from one that holds an empty string.
  std::string Stored(const std::string& key) {
    return game::PlayerprefsManager::Instance()->GetValueString(key, "<none>");
  }
  // Copies the host's event lines before clearing its calls, so each expectation covers just what
  // was sent since the last take. Without the clearing, later lists would repeat the earlier
  // lines.
  Lines TakeEvents() {
    Lines e = Events();
    host->ClearCalls();
    return e;
  }
  void TearDown() override {
    // The hook is static, and some tests install a lambda that refers to their own local context.
    // Left in place, it would outlive that local and be seen by the next test.
    FirebaseManager::CurrentPlay = nullptr;
    NativeTest::TearDown();
  }
};

// The event calls accept this type although it is declared only here, so they can rely on nothing
// but its ID member.
struct EventRecord {
  std::string ID;
};

// For Find, one stored set holds both level numbers and stage keys, where a stage key is level *
// 1000 + stage. Level 7 stage 1 adds 7 and 7001 and sends two lines; stage 2 adds 7002 and sends
// only the level line; stage 1 again finds both keys and sends nothing.
TEST_F(FirebaseManagerTest, ClassicBeginsOncePerLevelAndOncePerStage) {
  fm()->RecordLevelBegin(GameType::Find, 7, 1);
  fm()->RecordLevelBegin(GameType::Find, 7, 2);
  fm()->RecordLevelBegin(GameType::Find, 7, 1);
  EXPECT_EQ(TakeEvents(), (Lines{"Classic_begin|Classic_begin_param|level7",
                                 "Classic_level|Classic_level_param|level7",
                                 "Classic_level|Classic_level_param|level7"}));
  EXPECT_EQ(Stored("FirebaseFindlevel"), "[7,7001,7002]");
  // Each mode repeats differently: Coin sends its begin line once but its lv line on both calls,
  // and Match sends one line per level. FindCat keeps a single number, so after level 2 the lower
  // level 1 is silent too. Daily sends nothing through this call, as it goes through
  // RecordOtherLevelBegin.
  fm()->RecordLevelBegin(GameType::Coin, 3, 1);
  fm()->RecordLevelBegin(GameType::Coin, 3, 1);
  fm()->RecordLevelBegin(GameType::Match, 4, 1);
  fm()->RecordLevelBegin(GameType::Match, 4, 1);
  fm()->RecordLevelBegin(GameType::FindCat, 2, 1);
  fm()->RecordLevelBegin(GameType::FindCat, 2, 1);
  fm()->RecordLevelBegin(GameType::FindCat, 1, 1);
  fm()->RecordLevelBegin(GameType::Daily, 1, 1);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Bonus_begin|Bonus_begin_param|level3", "Bonus_lv|Bonus_lv_param|level3",
                   "Bonus_lv|Bonus_lv_param|level3", "Match_begin|Match_begin_param|level4",
                   "Cat_begin|Cat_begin_param|level2"}));
  // The store keeps the highest cat level begun, so the later call for level 1 leaves 2 in place.
  // The fallback of -5 could not pass for a stored level.
  EXPECT_EQ(game::PlayerprefsManager::Instance()->GetValueInt("FirebaseCatLevel", -5), 2);
}

TEST_F(FirebaseManagerTest, RememberedMomentsSurviveARestart) {
  fm()->RecordLevelBegin(GameType::Find, 7, 1);
  fm()->RecordLevelBegin(GameType::Coin, 3, 1);
  fm()->RecordLevelComplete(GameType::Coin, 3, 0, 0);
  fm()->RecordLevelBegin(GameType::FindCat, 5, 1);
  // The context has dailyID equal to todayDailyID, which makes this the day's own level and gives
  // the "today" value further down rather than "other".
  FirebaseManager::CurrentPlay = [] {
    FirebaseManager::PlayContext c;
    c.challengeKey = "2_15";
    c.dailyID = "d1";
    c.todayDailyID = "d1";
    return c;
  };
  fm()->RecordOtherLevelBegin(GameType::Challenge);
  fm()->RecordOtherLevelBegin(GameType::Daily);
  EXPECT_EQ(Stored("FirebaseDailylevel"), "{\"d1\":1}");
  EXPECT_EQ(Stored("FirebaseChallengelevel"), "[\"2_15\"]");
  EXPECT_EQ(Stored("FirebaseDayStr"), "d1");
  // From here the same calls are made again, and only what the store kept can tell the manager
  // that they are repeats.
  Restart();
  FirebaseManager::CurrentPlay = [] {
    FirebaseManager::PlayContext c;
    c.challengeKey = "2_15";
    c.dailyID = "d1";
    c.todayDailyID = "d1";
    return c;
  };
  fm()->RecordLevelBegin(GameType::Find, 7, 1);
  fm()->RecordLevelBegin(GameType::Coin, 3, 1);
  fm()->RecordLevelComplete(GameType::Coin, 3, 0, 0);
  fm()->RecordLevelBegin(GameType::FindCat, 5, 1);
  fm()->RecordOtherLevelBegin(GameType::Challenge);
  fm()->RecordOtherLevelBegin(GameType::Daily);
  // Only the lines that count every attempt come back: Bonus_lv, the challenge number and the
  // daily times. The Find, FindCat and Coin completion calls stay silent because their first
  // sending was remembered.
  EXPECT_EQ(TakeEvents(), (Lines{"Bonus_lv|Bonus_lv_param|level3",
                                 "Challenge_begin_number|Challenge_begin_number_param|2_15",
                                 "Daily_days_begin_times|Daily_days_begin_times_param|leveltime"}));
  // The first completion sends the day line, the times line and the line for the level itself; the
  // second sends only the times line.
  fm()->RecordOtherLevelComplete(GameType::Daily, false);
  fm()->RecordOtherLevelComplete(GameType::Daily, false);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Daily_days_complete|Daily_days_complete_param|today",
                   "Daily_days_complete_times|Daily_days_complete_times_param|leveltime",
                   "Daily_complete|Daily_complete_param|d1",
                   "Daily_days_complete_times|Daily_days_complete_times_param|leveltime"}));
  // The value was 1 after the first begin and is 2 after one more begin and two completions, so it
  // does not count every call.
  EXPECT_EQ(Stored("FirebaseDailylevel"), "{\"d1\":2}");
  // Two separate bits, 10 in all, are set after the day's own level was begun and completed. They
  // keep the day lines from being sent twice, and the begin's mark has survived the restart.
  EXPECT_EQ(game::PlayerprefsManager::Instance()->GetValueInt("FirebaseDayState", 0), 2 | 8);
}

TEST_F(FirebaseManagerTest, AStoredSetThatDoesNotReadStartsEmpty) {
  // The text is cut off after the 4. If the readable part were kept, level 4 would count as
  // already begun and the call below would send nothing; instead the set starts empty and is
  // written back whole.
  game::PlayerprefsManager::Instance()->SetValueString("FirebaseMatchlevel", "[4,", true);
  fm()->RecordLevelBegin(GameType::Match, 4, 1);
  EXPECT_EQ(TakeEvents(), Lines{"Match_begin|Match_begin_param|level4"});
  EXPECT_EQ(Stored("FirebaseMatchlevel"), "[4]");
}

TEST_F(FirebaseManagerTest, WithoutAHostNothingIsSentButTheSetsGrow) {
  // Remembering a level does not depend on delivery: the level and its stage key are stored even
  // with no host to receive the lines.
  engine::Host::Install(nullptr);
  fm()->RecordLevelBegin(GameType::Find, 9, 1);
  EXPECT_EQ(Stored("FirebaseFindlevel"), "[9,9001]");
}

TEST_F(FirebaseManagerTest, LevelCompletion) {
  struct Case {
    GameType type;
    // For Find and Match, a complete value of 1 sends the completion and 2 sends nothing, whereas
    // FindCat and Coin send theirs with 0.
    int32_t level, complete, time;
    Lines events;
  };
  // Find and Match add a time line only above 100 and below 28800 seconds, in whole minutes: 101 /
  // 60 gives 1 and 28799 / 60 gives 479. FindCat rounds its time down, 17 to 15, and sends none
  // for level 101 or for a time of 751. All rows run on one manager, so the second Coin row is
  // silent because the first was remembered, while Find sends again for the same level.
  const std::vector<Case> cases = {
      {GameType::Find, 3, 2, 500, {}},
      {GameType::Find, 3, 1, 100, {"Classic_complete|Classic_complete_param|level3"}},
      {GameType::Find,
       3,
       1,
       101,
       {"Classic_complete|Classic_complete_param|level3",
        "Classic_time|Classic_time_level_param|level3|Classic_time_param|1"}},
      {GameType::Find, 3, 1, 28800, {"Classic_complete|Classic_complete_param|level3"}},
      {GameType::Match,
       4,
       1,
       28799,
       {"Match_complete|Match_complete_param|level4",
        "Match_time|Match_time_level_param|level4|Match_time_param|479"}},
      {GameType::FindCat, 101, 0, 100, {"Cat_complete|Cat_complete_param|level101"}},
      {GameType::FindCat,
       100,
       0,
       17,
       {"Cat_complete|Cat_complete_param|level100",
        "Cat_time|Cat_time_level_param|level100|Cat_time_param|15"}},
      {GameType::FindCat, 8, 0, 751, {"Cat_complete|Cat_complete_param|level8"}},
      {GameType::Coin, 6, 0, 0, {"Bonus_complete|Bonus_complete_param|level6"}},
      {GameType::Coin, 6, 0, 0, {}},
      {GameType::Event, 6, 1, 200, {}},
  };
  for (auto& c : cases) {
    fm()->RecordLevelComplete(c.type, c.level, c.complete, c.time);
    EXPECT_EQ(TakeEvents(), c.events) << ToString(c.type) << " " << c.level << " " << c.time;
  }
}

TEST_F(FirebaseManagerTest, ToolUseReadsTheLevelBeingPlayed) {
  FirebaseManager::PlayContext play;
  // The hook captures the local by reference, so each later change to play is seen by the next
  // call without installing it again.
  FirebaseManager::CurrentPlay = [&] { return play; };
  play.levelID = 12;
  play.mapFindLevel = 0;
  play.allFindCount = 9;
  // On a map not yet completed each tool sends two lines, its own count and a Boost line that
  // carries allFindCount, here 9.
  fm()->RecordLevelTools(GameType::Find, ToolType::Compass);
  fm()->RecordLevelTools(GameType::Find, ToolType::Magnifier);
  play.mapFindLevel = 1;  // a replayed map sends nothing
  fm()->RecordLevelTools(GameType::Find, ToolType::Magnifier);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Classic_Compass_number|Classic_Compass_number_param|level12",
                   "Classic_Boost|Classic_Boost_level_param|level12|Classic_Boost_param|9",
                   "Classic_Hints_number|Classic_Hints_number_param|level12",
                   "Classic_Boost|Classic_Boost_level_param|level12|Classic_Boost_param|9"}));
  // mapFindLevel is still 1 here, yet the other modes send, so that check belongs to Find alone.
  // Each mode names its level from its own field, such as eventID or catLevelID, and Coin uses
  // levelID. AddTime in Event and Compass in FindCat send nothing.
  play.mapCoinLevel = 1;
  fm()->RecordLevelTools(GameType::Coin, ToolType::AddTime);
  play.eventID = "E3";
  fm()->RecordLevelTools(GameType::Event, ToolType::AddTime);
  fm()->RecordLevelTools(GameType::Event, ToolType::Compass);
  play.challengeKey = "1_4";
  fm()->RecordLevelTools(GameType::Challenge, ToolType::Magnifier);
  play.dailyID = "D9";
  fm()->RecordLevelTools(GameType::Daily, ToolType::AddTime);
  play.limitMissionKey = "3_2";
  fm()->RecordLevelTools(GameType::LimitMission, ToolType::Compass);
  play.catLevelID = 5;
  fm()->RecordLevelTools(GameType::FindCat, ToolType::Compass);
  fm()->RecordLevelTools(GameType::FindCat, ToolType::Magnifier);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Bonus_Clock_number|Bonus_Clock_number_param|level12",
                   "Hide_compass_number|Hide_compass_number_param|E3",
                   "Challenge_Hints_number|Challenge_Hints_number_param|1_4",
                   "Daily_Clock_number|Daily_Clock_number_param|D9",
                   "LimitMission_Compass_number|LimitMission_Compass_number_param|3_2",
                   "Cat_Hints_number|Cat_Hints_number_param|level5"}));
  // Nothing to read: nothing sent.
  FirebaseManager::CurrentPlay = nullptr;
  // The challenge key is available only through the hook, so without one the call has to return
  // quietly instead of sending an empty value.
  fm()->RecordLevelTools(GameType::Challenge, ToolType::Magnifier);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FirebaseManagerTest, DailyDaysAndOtherModes) {
  FirebaseManager::PlayContext play;
  FirebaseManager::CurrentPlay = [&] { return play; };
  // The day comes from todayDailyID and the level from dailyID. They differ here, so the day lines
  // say "other", and the second begin on the same day sends only the times line.
  play.todayDailyID = "D14";
  play.dailyID = "D10";  // another day's level, twice on one calendar day
  fm()->RecordOtherLevelBegin(GameType::Daily);
  fm()->RecordOtherLevelBegin(GameType::Daily);
  EXPECT_EQ(TakeEvents(), (Lines{"Daily_days_begin|Daily_days_begin_param|other",
                                 "Daily_days_begin_times|Daily_days_begin_times_param|leveltime",
                                 "Daily_begin|Daily_begin_param|D10",
                                 "Daily_days_begin_times|Daily_days_begin_times_param|leveltime"}));
  // The next calendar day starts the day bits again.
  play.todayDailyID = "D15";
  fm()->RecordOtherLevelBegin(GameType::Daily);
  // Only the first line is compared, since it is the one that shows the day line being sent again
  // after the date changed.
  EXPECT_EQ(TakeEvents().front(), "Daily_days_begin|Daily_days_begin_param|other");
  // A level whose begin was never recorded sends no completion.
  play.dailyID = "D2";
  // The day lines do not depend on the level's own begin, so they are still sent for D2; only
  // Daily_complete is held back.
  fm()->RecordOtherLevelComplete(GameType::Daily, false);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Daily_days_complete|Daily_days_complete_param|other",
                   "Daily_days_complete_times|Daily_days_complete_times_param|leveltime"}));
  play.challengeKey = "1_7";
  // The flag adds the Challenge_complete line. The number line is sent with either value, which
  // gives three lines for the two calls.
  fm()->RecordOtherLevelComplete(GameType::Challenge, true);
  fm()->RecordOtherLevelComplete(GameType::Challenge, false);
  play.limitMissionGroup = 3;
  // Begin and completion report limitMissionGroup, unlike the tool lines, which use
  // limitMissionKey.
  fm()->RecordOtherLevelBegin(GameType::LimitMission);
  fm()->RecordOtherLevelComplete(GameType::LimitMission, false);
  EXPECT_EQ(TakeEvents(),
            (Lines{"Challenge_complete|Challenge_complete_param|1_7",
                   "Challenge_complete_number|Challenge_complete_number_param|1_7",
                   "Challenge_complete_number|Challenge_complete_number_param|1_7",
                   "LimitMission_begin_number|LimitMission_begin_level_param|level3",
                   "LimitMission_complete_number|LimitMission_complete_level_param|level3"}));
}

TEST_F(FirebaseManagerTest, EventTimesAndBoxes) {
  struct Case {
    int32_t time;
    const char* bucket;
  };
  // Buckets are 15 seconds wide and include their upper end: 15 falls in 0_15 and 16 in 15_30.
  // Zero joins the first bucket, and 1800 gets a name of its own instead of a range, so 1799 is in
  // the last one.
  for (const Case& c : {Case{1800, "1800"}, Case{1799, "1785_1800"}, Case{15, "0_15"},
                        Case{16, "15_30"}, Case{1, "0_15"}, Case{0, "0_15"}})
    EXPECT_EQ(FirebaseManager::EventTimeBucket(c.time), c.bucket) << c.time;
  EventRecord e{"E7"};
  fm()->RecordEventBegin(&e);
  fm()->RecordEventComplete(&e, 1799, true);
  // With the flag false no completion line is sent, whatever the time.
  fm()->RecordEventComplete(&e, 100, false);
  // The ID may also be passed directly as a string. The box number is written "2box" here but
  // "box_2" in the retry line.
  fm()->RecordEventBox(std::string("E7"), 2);
  fm()->RecordEventRetry(&e, 2);
  // A null record is ignored. The cast gives the pointer a type, which a bare nullptr lacks.
  fm()->RecordEventBegin(static_cast<EventRecord*>(nullptr));
  EXPECT_EQ(TakeEvents(),
            (Lines{"Hide_begin|Hide_begin_param|E7",
                   "Hide_complete|Hide_complete_param|E7|Hide_complete_time_param|1785_1800",
                   "Hide_complete_box|Hide_complete_ID_param|E7|Hide_complete_box_param|2box",
                   "Hide_retry_box|Hide_retry_ID_param|E7|Hide_retry_box_param|box_2"}));
}

// All calls share one take at the end, so a silent call shows as no line between its neighbours.
// AddTime in RecordToolsGet is silent, and so are the last three calls.
TEST_F(FirebaseManagerTest, ToolsAdsAndTheRest) {
  fm()->RecordToolsGet(ToolType::Compass, "", true);
  fm()->RecordToolsGet(ToolType::Magnifier, "coin", false);
  fm()->RecordToolsGet(ToolType::AddTime, "coin", true);
  // The second argument picks the suffix: 0 gives uishow, 3 gives skip, and the unlisted 9 falls
  // back to none.
  fm()->RecordVideoAd("Find_result", 0);
  fm()->RecordVideoAd("LifeOut", 3);
  fm()->RecordVideoAd("Miss", 9);
  fm()->RecordVideoAd(1);
  fm()->RecordInterAd(3);
  fm()->RecordInterAd(0);
  fm()->RecordVideoDouble(3);
  // With false the seconds go into ranges of five, 599 to 595_600 and 17 to 15_20, until 600 is
  // reported as Max_600. With true the exact value follows Max, as in Max_90.
  fm()->RecordInterShowInfo(false, 599);
  fm()->RecordInterShowInfo(false, 600);
  fm()->RecordInterShowInfo(false, 17);
  fm()->RecordInterShowInfo(true, 90);
  fm()->RecordMatchPop("ClickGo");
  fm()->RecordMissionComplete(2);
  fm()->RecordCatOver(4);
  fm()->RecordCatRevive(4);
  fm()->RecordModeSwitch(4);
  fm()->RecordCatLevelRestart(4);
  fm()->RecordDarkOpen();
  fm()->RecordLoginState("NoNetwork");
  fm()->RecordTutorial(game::ToolType::Magnifier);  // any enumeration: its value name
  fm()->RecordLimitMissionFind(3);
  fm()->RecordBuyPremiumMap(3);
  fm()->SetDefault("1.22", "261");
  EXPECT_EQ(TakeEvents(), (Lines{"boost_compass_get|boost_compass_get_param|ad",
                                 "boost_hints_get|boost_hints_get_param|coin",
                                 "Video_AD|Video_AD_param|Find_result_AD_uishow",
                                 "Video_AD|Video_AD_param|LifeOut_AD_skip",
                                 "Video_AD|Video_AD_param|Miss_AD_none",
                                 "video_show|video_show_param|video_show",
                                 "ad_show|ad_show_param|ad_backshow",
                                 "ad_show|ad_show_param|ad_none",
                                 "video_double|video_double_param|3",
                                 "inter_ad_show_info|inter_ad_show_info_param|Time_595_600",
                                 "inter_ad_show_info|inter_ad_show_info_param|Max_600",
                                 "inter_ad_show_info|inter_ad_show_info_param|Time_15_20",
                                 "inter_ad_show_info|inter_ad_show_info_param|Max_90",
                                 "Match_Pop|Match_Pop_param|ClickGo",
                                 "Mission|Mission_complete_param|2",
                                 "Cat_over|Cat_over_param|level4",
                                 "Cat_revive|Cat_videorevive_param|level4",
                                 "Cat_mode_switch|Cat_mode_switch_param|level4",
                                 "Cat_restart|Cat_restart_param|level4",
                                 "Dark_switch|Dark_switch_param|Open",
                                 "LoginState|LoginState_param|NoNetwork",
                                 "Tutorial|Tutorial_param|Magnifier"}));
}

}  // namespace
