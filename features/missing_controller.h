#pragma once
// Missing-item quests: every classic find counts toward losing an item of the quest's item set
// on a reached level's map. Here so far: the stored record, its load at scene start, the day
// turn at 04:00 and the wait for it once the daily cap is hit.

#include <memory>
#include <optional>

#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "features/save_missing_data.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"

namespace game {

class MissingController : public SingletonScene<MissingController> {
 public:
  // Once at the game scene's start, after the design tables are loaded.
  void PreLoadSaveProgressData();
  // The day turn: next 04:00, counters reset, names kept in order when an item is lost.
  void RefreshInfo();
  // Writes the record, or removes the key when there is none.
  void SaveMissingData();
  engine::TimeSpan GetRemainingTime() const;

  bool IsLocalLoad = false;  // editor flag: the item set is never loaded
  // Read by the level screen.
  std::optional<game::SaveMissingData> curSaveData;
  std::shared_ptr<MissingData> curMissingData;  // the row of curid
  bool IsLoadedRes = false;
  bool IsLoadingRes = false;
  engine::DateTime NextTime;
  engine::TimeSpan remainingtime;
  bool IsWaiting = false;  // the wait for the day turn runs

 private:
  engine::Routine WaitForNextDay();
};

}  // namespace game
