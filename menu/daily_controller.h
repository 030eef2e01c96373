#pragma once
// The calendar mode's model: day levels by month, the state of every played or unlocked day,
// the counted days of the box cycle, the claimed boxes and the box group. Day states live in
// the save file "LevelCacheData/Daily/DailySaveData"; the cycle in three store keys.
//
// Built so far: creation, the loading at scene start, the save and the day-state reads.
// Finishing and unlocking days, claiming boxes and the day levels' lookup come with the page.

#include <cstdint>
#include <string>

#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "foundation/data_reader.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"

namespace game {

// The save file: day state (0 unlocked by video, 1 finished) per date at midnight.
using DailySaveData = engine::OrderedMap<engine::DateTime, int32_t>;

class DailyController : public SingletonScene<DailyController> {
 public:
  // Once at scene start, after the design tables: cycle keys, boxes, day states.
  void PreLoadSaveProgressData();
  // Writes the whole day-state map; nothing when it is empty.
  void SaveEventData();

  // -1 when the day has no record.
  int32_t GetDayState(engine::DateTime curtime) const;
  bool IsFinished(engine::DateTime curtime) const { return GetDayState(curtime) > 0; }
  // The save folder (made on first use) and the save file.
  std::string LevelCacheDir();
  std::string SaveFilePath();

  engine::OrderedMap<int32_t, RowList<DailyLevelData>> AllLevelData;  // months 1 to 12
  DailySaveData SaveDailyDic;
  engine::DateTime StartDateTime;  // older days are forgotten at launch
  int32_t curClaimBoxNum = 0;
  int32_t curSliderNum = 0;
  int32_t boxGroup = 0;
  RowList<DailyBoxData> allBoxData;  // the group's boxes by mBox

 protected:
  void Awake() override;

 private:
  std::string levelcacheDir;
};

}  // namespace game
