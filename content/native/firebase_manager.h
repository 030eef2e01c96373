#pragma once
// Analytics events: chooses each event's name, parameters and text values, remembers in the
// store which moments were already reported once, buckets times, and sends through the bridge.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/data/ordered_map.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"

namespace game {

class FirebaseManager : public SingletonDontDestory<FirebaseManager> {
 public:
  // What the events read of the level being played; the game director provides it. A record
  // that is not there is none, and the events that need it send nothing.
  struct PlayContext {
    std::optional<int32_t> levelID;       // the classic level's ID
    std::optional<int32_t> catLevelID;    // the cat level's ID
    std::optional<int32_t> mapFindLevel;  // completed Find stages of the map
    std::optional<int32_t> mapMatchLevel;
    std::optional<int32_t> mapCoinLevel;
    int32_t allFindCount = 0;                    // items found so far in the level
    std::optional<std::string> eventID;          // the event being played
    std::optional<std::string> challengeKey;     // "Group_ID" of the current challenge
    std::optional<std::string> dailyID;          // the daily level being played
    std::optional<std::string> todayDailyID;     // the calendar's today level
    std::optional<std::string> limitMissionKey;  // "Group_ID" of the current limit mission
    std::optional<int32_t> limitMissionGroup;
  };
  static inline engine::Resettable<std::function<PlayContext()>> CurrentPlay;

  // Start-up and tutorial.
  void InitInfo() {}
  void SetDefault(const std::string& version, const std::string& data_version);
  void RecordLoginState(const std::string& state);
  template <class E>
  void RecordTutorial(E curtype) {
    RecordTutorialName(std::string(ToString(curtype)));
  }
  void RecordTutorialName(const std::string& stepName);

  // Levels.
  void RecordLevelBegin(GameType gametype, int32_t level, int32_t sublevel);
  void RecordLevelComplete(GameType gametype, int32_t curlevel, int32_t completelevel,
                           int32_t alltime);
  void RecordLevelTools(GameType gametype, ToolType curtooltype);
  void RecordOtherLevelBegin(GameType gametype);
  void RecordOtherLevelComplete(GameType gametype, bool isFirst);
  void RecordLimitMissionFind(int32_t) {}
  void RecordBuyPremiumMap(int32_t) {}

  // Timed events; the record only needs its ID.
  template <class E>
  void RecordEventBegin(const E* eventdata) {
    if (eventdata) RecordEventBeginID(IdText(eventdata->ID));
  }
  template <class E>
  void RecordEventComplete(const E* eventdata, int32_t totaltime, bool isfirst) {
    if (eventdata) RecordEventCompleteID(IdText(eventdata->ID), totaltime, isfirst);
  }
  template <class I>
  void RecordEventBox(const I& eventdataid, int32_t curclaimbox) {
    RecordEventBoxID(IdText(eventdataid), curclaimbox);
  }
  template <class E>
  void RecordEventRetry(const E* eventdata, int32_t curclaimbox) {
    if (eventdata) RecordEventRetryID(IdText(eventdata->ID), curclaimbox);
  }
  void RecordEventBeginID(const std::string& id);
  void RecordEventCompleteID(const std::string& id, int32_t totaltime, bool isfirst);
  void RecordEventBoxID(const std::string& id, int32_t curclaimbox);
  void RecordEventRetryID(const std::string& id, int32_t curclaimbox);
  // "1800" from 1800 s on, else "b_b+15" with b = (t - 1) / 15 * 15.
  static std::string EventTimeBucket(int32_t totaltime);

  // Tools, ads and the rest.
  void RecordToolsGet(ToolType curtooltype, const std::string& source, bool isdouble);
  void RecordVideoAd(const std::string& source, int32_t state);
  void RecordVideoAd(int32_t state);
  void RecordInterAd(int32_t state);
  void RecordVideoDouble(int32_t doublenum);
  void RecordMatchPop(const std::string& posname);
  void RecordInterShowInfo(bool isMax, int32_t time);
  void RecordMissionComplete(int32_t count);
  void RecordCatOver(int32_t curlevel);
  void RecordCatRevive(int32_t curlevel);
  void RecordModeSwitch(int32_t curlevel);
  void RecordCatLevelRestart(int32_t curlevel);
  void RecordDarkOpen();

  // Remembered moments, read from the store on first use.
  std::vector<int32_t>& FindLevel();
  std::vector<int32_t>& MatchLevel();
  std::vector<int32_t>& CoinLevel();
  std::vector<int32_t>& CoinComLevel();
  std::vector<std::string>& ChallengeLevel();
  engine::OrderedMap<std::string, int32_t>& DailyLevel();
  const std::string& DayStr();
  void SetDayStr(const std::string& value);
  int32_t DayState();
  void SetDayState(int32_t value);
  int32_t CatLevel();
  void SetCatLevel(int32_t value);

 private:
  template <class I>
  static std::string IdText(const I& id) {
    if constexpr (std::is_arithmetic_v<I>)
      return std::to_string(id);
    else
      return std::string(id);
  }
  PlayContext Play() const;
  void SaveList(const char* key, const std::vector<int32_t>& list);

  std::optional<std::vector<int32_t>> mFindLevel, mMatchLevel, mCoinLevel, mCoinComLevel;
  std::optional<std::vector<std::string>> mChallengeLevel;
  std::optional<engine::OrderedMap<std::string, int32_t>> mDailyLevel;
  std::string mDayStr;
  int32_t mDayState = -1;
  int32_t mCatLevel = -1;
};

}  // namespace game
