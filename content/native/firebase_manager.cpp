/*
 * Turns moments of play, tool use and ads into named analytics events sent through Platform. Some
 * events go out once per level or day: the recorder looks in a remembered collection or number,
 * and if the moment is new it stores it before sending the event. These memories are read from the
 * preferences store on first use, kept in members and written back on each change. What is being
 * played comes from the CurrentPlay callback, and a recorder that lacks the identifier it needs
 * sends nothing. A daily level's begin must be recorded before its completion, because the begin
 * resets the day and creates the entry that completion updates.
 */
#include "content/native/firebase_manager.h"

#include "content/native/platform.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"

namespace game {

namespace {

std::string LevelValue(int32_t n) { return "level" + std::to_string(n); }

// The parameter name is derived from the event name: "Tutorial" is sent with "Tutorial_param".
// Events whose parameter is named otherwise call Platform directly or go through Event2.
void Event(const std::string& name, const std::string& value) {
  Platform::LogEventMap(name, name + "_param", value);
}

void Event2(const std::string& name, const std::string& p1, const std::string& v1,
            const std::string& p2, const std::string& v2) {
  Platform::LogEventMap2(name, p1, v1, p2, v2);
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  for (auto& v : list)
    if (v == value) return true;
  return false;
}

// The store wrapper; none once the app has begun to quit.
PlayerprefsManager* Prefs() { return PlayerprefsManager::Instance(); }

// Gives 0 both for a key that is not stored and when there is no store.
int32_t ReadInt(const char* key) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetValueInt(key, 0) : 0;
}

std::string ReadText(const char* key) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetValueString(key, "") : std::string();
}

// Without a store the write is skipped silently; the setters have already updated their member, so
// the value still holds for this run.
void WriteInt(const char* key, int32_t value) {
  if (auto* prefs = Prefs()) prefs->SetValueInt(key, value, true);
}

// A stored JSON collection; text that does not read is removed and the set starts empty.
template <class T>
T ReadStored(const char* key, const char* source) {
  auto* prefs = Prefs();
  if (!prefs) return T{};
  std::string text = prefs->GetValueString(key, "");
  if (text.empty()) return T{};
  try {
    auto read = MessageParser::ParseMessage<T>(text, source);
    // A parse that returns nothing without throwing also gives an empty collection, but then the
    // stored text is kept.
    return read ? std::move(*read) : T{};
  } catch (...) {
    // Dropping the unreadable text keeps the next start from failing on it again.
    prefs->RemoveKey(key);
    return T{};
  }
}

template <class T>
void WriteStored(const char* key, const T& value) {
  if (auto* prefs = Prefs()) prefs->SetValueString(key, MessageParser::ParseToString(value), true);
}

// State 2 is "finish" for every caller, while the words for 1 and 3 are passed in because video
// and interstitial events name them differently. Any other state gives "none".
std::string StateWord(int32_t state, const char* one, const char* three) {
  switch (state) {
    case 1:
      return one;
    case 2:
      return "finish";
    case 3:
      return three;
    default:
      return "none";
  }
}

}  // namespace

// Without a callback the recorders get a default context, so they test its optional fields before
// reading them.
FirebaseManager::PlayContext FirebaseManager::Play() const {
  return CurrentPlay ? CurrentPlay() : PlayContext{};
}

// ---- remembered moments ----

std::vector<int32_t>& FirebaseManager::FindLevel() {
  // Loaded once, then returned by reference: callers append to this same list and must save it
  // themselves, or the addition is lost at the next start. The other collections below work the
  // same way.
  if (!mFindLevel) mFindLevel = ReadStored<std::vector<int32_t>>("FirebaseFindlevel", "");
  return *mFindLevel;
}
std::vector<int32_t>& FirebaseManager::MatchLevel() {
  if (!mMatchLevel) mMatchLevel = ReadStored<std::vector<int32_t>>("FirebaseMatchlevel", "");
  return *mMatchLevel;
}
std::vector<int32_t>& FirebaseManager::CoinLevel() {
  if (!mCoinLevel) mCoinLevel = ReadStored<std::vector<int32_t>>("FirebaseCoinlevel", "");
  return *mCoinLevel;
}
std::vector<int32_t>& FirebaseManager::CoinComLevel() {
  if (!mCoinComLevel) mCoinComLevel = ReadStored<std::vector<int32_t>>("FirebaseCoinComlevel", "");
  return *mCoinComLevel;
}
std::vector<std::string>& FirebaseManager::ChallengeLevel() {
  if (!mChallengeLevel)
    mChallengeLevel = ReadStored<std::vector<std::string>>("FirebaseChallengelevel", "");
  return *mChallengeLevel;
}
engine::OrderedMap<std::string, int32_t>& FirebaseManager::DailyLevel() {
  // Maps a daily level's identifier to 1 once begun and to 2 once completed.
  if (!mDailyLevel)
    mDailyLevel = ReadStored<engine::OrderedMap<std::string, int32_t>>("FirebaseDailylevel", "");
  return *mDailyLevel;
}

const std::string& FirebaseManager::DayStr() {
  // An empty string doubles as "not loaded yet", so the store is asked again on each call until a
  // day has been set.
  if (mDayStr.empty()) mDayStr = ReadText("FirebaseDayStr");
  return mDayStr;
}
void FirebaseManager::SetDayStr(const std::string& value) {
  mDayStr = value;
  if (auto* prefs = Prefs()) prefs->SetValueString("FirebaseDayStr", value, true);
}
// Bit flags for what was already reported for the current day: 2 for today's level begun, 4 for
// another day's begun, 8 for today's completed and 16 for another day's completed. The member
// holds -1 until it is first read.
int32_t FirebaseManager::DayState() {
  if (mDayState == -1) mDayState = ReadInt("FirebaseDayState");
  return mDayState;
}
void FirebaseManager::SetDayState(int32_t value) {
  mDayState = value;
  WriteInt("FirebaseDayState", value);
}
// The highest cat level begun so far, with -1 in the member until it is read from the store.
int32_t FirebaseManager::CatLevel() {
  if (mCatLevel == -1) mCatLevel = ReadInt("FirebaseCatLevel");
  return mCatLevel;
}
void FirebaseManager::SetCatLevel(int32_t value) {
  mCatLevel = value;
  WriteInt("FirebaseCatLevel", value);
}

void FirebaseManager::SaveList(const char* key, const std::vector<int32_t>& list) {
  WriteStored(key, list);
}

// ---- start-up and tutorial ----

void FirebaseManager::SetDefault(const std::string& version, const std::string& data_version) {
  Platform::LogSetDefault(version, data_version);
}

void FirebaseManager::RecordLoginState(const std::string& state) { Event("LoginState", state); }

void FirebaseManager::RecordTutorialName(const std::string& stepName) {
  Event("Tutorial", stepName);
}

// ---- levels ----

void FirebaseManager::RecordLevelBegin(GameType gametype, int32_t level, int32_t sublevel) {
  switch (gametype) {
    case GameType::Find: {
      auto& set = FindLevel();
      if (!Contains(set, level)) {
        set.push_back(level);
        SaveList("FirebaseFindlevel", set);
        Event("Classic_begin", LevelValue(level));
      }
      // Level and sublevel share one number in the same list as the plain levels: level 12 with
      // sublevel 3 is kept as 12003 beside 12. Each new sublevel thus sends Classic_level once,
      // though the event carries just the level.
      int32_t key = level * 1000 + sublevel;
      if (!Contains(set, key)) {
        set.push_back(key);
        SaveList("FirebaseFindlevel", set);
        Event("Classic_level", LevelValue(level));
      }
      break;
    }
    case GameType::Match: {
      auto& set = MatchLevel();
      if (!Contains(set, level)) {
        set.push_back(level);
        SaveList("FirebaseMatchlevel", set);
        Event("Match_begin", LevelValue(level));
      }
      break;
    }
    case GameType::Coin: {
      auto& set = CoinLevel();
      if (!Contains(set, level)) {
        set.push_back(level);
        SaveList("FirebaseCoinlevel", set);
        Event("Bonus_begin", LevelValue(level));
      }
      // Sent on every begin, unlike Bonus_begin above, which goes out the first time a level is
      // played.
      Event("Bonus_lv", LevelValue(level));
      break;
    }
    case GameType::FindCat:
      // One number is enough here: a level at or below the highest begun sends nothing, so after
      // level 8 a first start of level 5 is not reported.
      if (CatLevel() < level) {
        SetCatLevel(level);
        Event("Cat_begin", LevelValue(level));
      }
      break;
    default:
      break;
  }
}

// The meaning of repeats differs by mode. Classic, Match and Cat completions are sent on each call
// that passes the checks, while a Bonus completion is remembered and sent once per level.
void FirebaseManager::RecordLevelComplete(GameType gametype, int32_t curlevel,
                                          int32_t completelevel, int32_t alltime) {
  if (gametype == GameType::Find || gametype == GameType::Match) {
    if (completelevel != 1) return;
    std::string mode = gametype == GameType::Find ? "Classic" : "Match";
    Event(mode + "_complete", LevelValue(curlevel));
    // Times outside 101 to 28799 send the completion but no time event. The value is divided by 60
    // and cut down, so 101 gives "1" and 28799 gives "479".
    if (alltime >= 101 && alltime <= 28799)
      Event2(mode + "_time", mode + "_time_level_param", LevelValue(curlevel), mode + "_time_param",
             std::to_string(alltime / 60));
  } else if (gametype == GameType::Coin) {
    auto& set = CoinComLevel();
    if (!Contains(set, curlevel)) {
      set.push_back(curlevel);
      SaveList("FirebaseCoinComlevel", set);
      Event("Bonus_complete", LevelValue(curlevel));
    }
  } else if (gametype == GameType::FindCat) {
    Event("Cat_complete", LevelValue(curlevel));
    // The time is rounded down to a multiple of 5, so 13 is sent as "10"; levels above 100 send no
    // time.
    if (curlevel <= 100 && alltime >= 5 && alltime <= 750)
      Event2("Cat_time", "Cat_time_level_param", LevelValue(curlevel), "Cat_time_param",
             std::to_string(alltime / 5 * 5));
  }
}

void FirebaseManager::RecordLevelTools(GameType gametype, ToolType curtooltype) {
  PlayContext play = Play();
  // Picks the event name by tool and sends the same value under it. An empty clock name means the
  // mode has no event for added time, and tools other than these three send nothing.
  auto toolEvent = [&](const std::string& clock, const std::string& compass,
                       const std::string& hints, const std::string& value) {
    if (curtooltype == ToolType::AddTime && !clock.empty())
      Event(clock, value);
    else if (curtooltype == ToolType::Compass)
      Event(compass, value);
    else if (curtooltype == ToolType::Magnifier)
      Event(hints, value);
  };
  switch (gametype) {
    case GameType::Find:
    case GameType::Match: {
      bool find = gametype == GameType::Find;
      auto stages = find ? play.mapFindLevel : play.mapMatchLevel;
      // Counts only while the mode's stage value is present and equal to 0; otherwise neither the
      // tool event nor the Boost event is sent.
      if (!play.levelID || !stages || *stages != 0) return;
      std::string mode = find ? "Classic" : "Match";
      std::string value = LevelValue(*play.levelID);
      toolEvent("", mode + "_Compass_number", mode + "_Hints_number", value);
      // Sent for any tool, even one that toolEvent ignored, with the find count at the moment of
      // use.
      Event2(mode + "_Boost", mode + "_Boost_level_param", value, mode + "_Boost_param",
             std::to_string(play.allFindCount));
      break;
    }
    case GameType::Coin:
      // Bonus levels count when their stage value is 1, not 0 as in the two modes above.
      if (play.levelID && play.mapCoinLevel && *play.mapCoinLevel == 1)
        toolEvent("Bonus_Clock_number", "Bonus_Compass_number", "Bonus_Hints_number",
                  LevelValue(*play.levelID));
      break;
    case GameType::Event:
      if (play.eventID) toolEvent("", "Hide_compass_number", "Hide_hints_number", *play.eventID);
      break;
    case GameType::Challenge:
      if (play.challengeKey)
        toolEvent("Challenge_Clock_number", "Challenge_Compass_number", "Challenge_Hints_number",
                  *play.challengeKey);
      break;
    case GameType::Daily:
      if (play.dailyID)
        toolEvent("Daily_Clock_number", "Daily_Compass_number", "Daily_Hints_number",
                  *play.dailyID);
      break;
    case GameType::LimitMission:
      if (play.limitMissionKey)
        toolEvent("LimitMission_Clock_number", "LimitMission_Compass_number",
                  "LimitMission_Hints_number", *play.limitMissionKey);
      break;
    case GameType::FindCat:
      // Cat levels report the magnifier alone.
      if (curtooltype == ToolType::Magnifier && play.catLevelID)
        Event("Cat_Hints_number", LevelValue(*play.catLevelID));
      break;
    default:
      break;
  }
}

void FirebaseManager::RecordOtherLevelBegin(GameType gametype) {
  PlayContext play = Play();
  if (gametype == GameType::LimitMission) {
    if (play.limitMissionGroup)
      Platform::LogEventMap("LimitMission_begin_number", "LimitMission_begin_level_param",
                            LevelValue(*play.limitMissionGroup));
  } else if (gametype == GameType::Daily) {
    if (!play.dailyID) return;
    // Without the calendar's today level the played level counts as another day's.
    if (play.todayDailyID && DayStr() != *play.todayDailyID) {
      // A new today level starts a new day, so all the day's flags are cleared and its first begin
      // and completion can be reported again.
      SetDayStr(*play.todayDailyID);
      SetDayState(0);
    }
    bool isToday = play.todayDailyID && *play.todayDailyID == *play.dailyID;
    int32_t bit = isToday ? 2 : 4;
    // Daily_days_begin goes out at most once per day for today's level and once for all other
    // days' levels together. Daily_days_begin_times below counts every begin.
    if ((DayState() & bit) == 0) {
      SetDayState(DayState() | bit);
      Event("Daily_days_begin", isToday ? "today" : "other");
    }
    Event("Daily_days_begin_times", "leveltime");
    auto& daily = DailyLevel();
    // An entry that exists, whether begun or completed, is left alone, so replaying a finished
    // level does not turn its 2 back into 1.
    if (!daily.contains(*play.dailyID)) {
      daily.insert_or_assign(*play.dailyID, 1);
      WriteStored("FirebaseDailylevel", daily);
      Event("Daily_begin", *play.dailyID);
    }
  } else if (gametype == GameType::Challenge) {
    if (!play.challengeKey) return;
    auto& set = ChallengeLevel();
    if (!Contains(set, *play.challengeKey)) {
      set.push_back(*play.challengeKey);
      WriteStored("FirebaseChallengelevel", set);
      Event("Challenge_begin", *play.challengeKey);
    }
    Event("Challenge_begin_number", *play.challengeKey);
  }
}

// Unlike the begin, this does not compare the stored day with the calendar, so the flags it tests
// belong to the day of the last recorded daily begin.
void FirebaseManager::RecordOtherLevelComplete(GameType gametype, bool isFirst) {
  PlayContext play = Play();
  if (gametype == GameType::LimitMission) {
    if (play.limitMissionGroup)
      Platform::LogEventMap("LimitMission_complete_number", "LimitMission_complete_level_param",
                            LevelValue(*play.limitMissionGroup));
  } else if (gametype == GameType::Daily) {
    if (!play.dailyID) return;
    bool isToday = play.todayDailyID && *play.todayDailyID == *play.dailyID;
    int32_t bit = isToday ? 8 : 16;
    if ((DayState() & bit) == 0) {
      SetDayState(DayState() | bit);
      Event("Daily_days_complete", isToday ? "today" : "other");
    }
    Event("Daily_days_complete_times", "leveltime");
    auto& daily = DailyLevel();
    // The pointer refers to the entry inside the remembered map, so writing 2 changes the map that
    // is then saved. A level with no recorded begin has no entry and sends no Daily_complete.
    if (int32_t* v = daily.get(*play.dailyID); v && *v != 2) {
      *v = 2;
      WriteStored("FirebaseDailylevel", daily);
      Event("Daily_complete", *play.dailyID);
    }
  } else if (gametype == GameType::Challenge) {
    if (!play.challengeKey) return;
    // Whether this is the first completion is the caller's word; unlike begun challenges,
    // completed ones are not remembered here.
    if (isFirst) Event("Challenge_complete", *play.challengeKey);
    Event("Challenge_complete_number", *play.challengeKey);
  }
}

// ---- timed events ----

std::string FirebaseManager::EventTimeBucket(int32_t totaltime) {
  // Buckets are 15 wide and include their upper end, hence the subtraction of 1: 15 gives "0_15",
  // 16 gives "15_30" and 1799 gives "1785_1800". From 1800 on there is a single open bucket.
  if (totaltime >= 1800) return "1800";
  int32_t b = (totaltime - 1) / 15 * 15;
  return std::to_string(b) + "_" + std::to_string(b + 15);
}

void FirebaseManager::RecordEventBeginID(const std::string& id) { Event("Hide_begin", id); }

void FirebaseManager::RecordEventCompleteID(const std::string& id, int32_t totaltime,
                                            bool isfirst) {
  // Repeat completions send nothing, so the time bucket describes the first one.
  if (!isfirst) return;
  Event2("Hide_complete", "Hide_complete_param", id, "Hide_complete_time_param",
         EventTimeBucket(totaltime));
}

void FirebaseManager::RecordEventBoxID(const std::string& id, int32_t curclaimbox) {
  Event2("Hide_complete_box", "Hide_complete_ID_param", id, "Hide_complete_box_param",
         std::to_string(curclaimbox) + "box");
}

void FirebaseManager::RecordEventRetryID(const std::string& id, int32_t curclaimbox) {
  // The number follows the word here, as in "box_2", while the claim event above sends "2box";
  // reports that join the two must allow for both forms.
  Event2("Hide_retry_box", "Hide_retry_ID_param", id, "Hide_retry_box_param",
         "box_" + std::to_string(curclaimbox));
}

// ---- tools, ads and the rest ----

void FirebaseManager::RecordToolsGet(ToolType curtooltype, const std::string& source,
                                     bool isdouble) {
  std::string name;
  if (curtooltype == ToolType::Compass)
    name = "boost_compass_get";
  else if (curtooltype == ToolType::Magnifier)
    name = "boost_hints_get";
  else
    return;
  // The two sends are independent: a doubled reward with a source yields two events of the same
  // name, one with the source and one with "ad".
  if (!source.empty()) Event(name, source);
  if (isdouble) Event(name, "ad");
}

void FirebaseManager::RecordVideoAd(const std::string& source, int32_t state) {
  // State 0 has its own word only in this overload. With source "Shop", states 0 to 3 give
  // "Shop_AD_uishow", "Shop_AD_show", "Shop_AD_finish" and "Shop_AD_skip"; in the overload below,
  // state 0 becomes "video_none".
  std::string word = state == 0 ? "uishow" : StateWord(state, "show", "skip");
  Event("Video_AD", source + "_AD_" + word);
}

void FirebaseManager::RecordVideoAd(int32_t state) {
  Event("video_show", "video_" + StateWord(state, "show", "skip"));
}

void FirebaseManager::RecordInterAd(int32_t state) {
  Event("ad_show", "ad_" + StateWord(state, "show", "backshow"));
}

void FirebaseManager::RecordVideoDouble(int32_t doublenum) {
  Event("video_double", std::to_string(doublenum));
}

void FirebaseManager::RecordMatchPop(const std::string& posname) { Event("Match_Pop", posname); }

void FirebaseManager::RecordInterShowInfo(bool isMax, int32_t time) {
  std::string value;
  // The Max flag wins over the ranges and sends the exact time, so a time of 42 gives "Max_42".
  // Without the flag, anything from 600 up is sent as "Max_600".
  if (isMax) {
    value = "Max_" + std::to_string(time);
  } else if (time >= 600) {
    value = "Max_600";
  } else {
    // Ranges are 5 wide and include their lower end: 7 gives "Time_5_10". Division cuts toward
    // zero, so -3 first gives 0 and needs the step down to reach "Time_-5_0", while -5 is already
    // exact and stays.
    int32_t a = time / 5 * 5;
    if (time < 0 && a != time) a -= 5;  // down, also below 0
    value = "Time_" + std::to_string(a) + "_" + std::to_string(a + 5);
  }
  Event("inter_ad_show_info", value);
}

void FirebaseManager::RecordMissionComplete(int32_t count) {
  // Calls Platform directly because the parameter name does not follow the pattern of Event, which
  // would have sent "Mission_param".
  Platform::LogEventMap("Mission", "Mission_complete_param", std::to_string(count));
}

void FirebaseManager::RecordCatOver(int32_t curlevel) { Event("Cat_over", LevelValue(curlevel)); }

void FirebaseManager::RecordCatRevive(int32_t curlevel) {
  Platform::LogEventMap("Cat_revive", "Cat_videorevive_param", LevelValue(curlevel));
}

void FirebaseManager::RecordModeSwitch(int32_t curlevel) {
  Event("Cat_mode_switch", LevelValue(curlevel));
}

void FirebaseManager::RecordCatLevelRestart(int32_t curlevel) {
  Event("Cat_restart", LevelValue(curlevel));
}

void FirebaseManager::RecordDarkOpen() { Event("Dark_switch", "Open"); }

}  // namespace game
