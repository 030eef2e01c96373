#pragma once
// The calendar mode's model: day levels by month, the state of every played or unlocked day,
// the counted days of the box cycle, the claimed boxes and the box group. Day states live in
// the save file "LevelCacheData/Daily/DailySaveData"; the cycle in three store keys.
//
// Contents: launch; day levels and states; the box cycle; the save.
//
// Table faults answer safely, logged once at launch: a month with fewer rows than days has no
// level for the days past its rows; a box index or a group without that box has no box due.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"
#include "menu/save_file.h"

namespace game {

// The save file: day state (0 unlocked by video, 1 finished) per date at midnight.
using DailySaveData = engine::OrderedMap<engine::DateTime, int32_t>;

class DailyController : public SingletonScene<DailyController> {
 public:
  // Launch: once at scene start, after the design tables: cycle keys, boxes, day states.
  void PreLoadSaveProgressData();

  // Day levels and states. Any time of day stands for its date.
  // The level of a date: row (day - 1) of its month; none past the month's rows.
  std::shared_ptr<DailyLevelData> GetDailyLevelData(engine::DateTime daytime) const;
  int32_t GetDayState(engine::DateTime curtime) const;  // -1 when the day has no record
  bool IsFinished(engine::DateTime curtime) const { return GetDayState(curtime) > 0; }
  // A won day: the first finish counts towards the boxes; the file is written every time.
  void OnFinishDaily(engine::DateTime curDay);
  // A missed day opened by a rewarded video (state 0); the count is not touched.
  void OnAdUnlockDay(engine::DateTime curDay);

  // The box cycle. The box due now: allBoxData[curClaimBoxNum] once the counted days reach
  // its threshold (5, 15, 30); none when not reached or when the index or row is missing.
  std::shared_ptr<DailyBoxData> GetDueBox() const;
  // Moves the cycle on after a box was paid; a claim at 30 days or more ends the cycle and
  // takes the next group (group 1 after the last). The argument is not used.
  void ClaimBox(int32_t curbox);
  // The page's claim: when a box is due, `pay` gets it and the cycle moves on in the same call,
  // so the payment and the claim land in one store commit; false (and no payment) otherwise.
  bool PayAndClaimBox(const std::function<void(const DailyBoxData&)>& pay);

  // The save: the whole day-state map; nothing when it is empty.
  void SaveEventData();
  std::string LevelCacheDir() { return saveFile.Folder(); }
  std::string SaveFilePath() { return saveFile.Path(); }

  engine::OrderedMap<int32_t, RowList<DailyLevelData>> AllLevelData;  // months 1 to 12
  DailySaveData SaveDailyDic;
  engine::DateTime StartDateTime;  // older days are forgotten at launch
  int32_t curClaimBoxNum = 0;
  int32_t curSliderNum = 0;
  int32_t boxGroup = 0;
  RowList<DailyBoxData> allBoxData;  // the group's boxes by mBox

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void TakeBoxGroup();

  SaveFile saveFile{"LevelCacheData/Daily", PrefsConstantVar::DailySaveData};
};

}  // namespace game
