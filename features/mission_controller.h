#pragma once
// The four daily missions, drawn at 04:00 from rotating groups of the mission table. Here so
// far: the stored record, its load at scene start, the day's draw, progress reports and the
// reads the menu and the level screen make.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "engine/ui/ui_event.h"
#include "features/save_mission_data.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"

namespace game {

class MissionController : public SingletonScene<MissionController> {
 public:
  // Once at the game scene's start: keeps today's missions or draws a new day, then raises
  // OnMissionsLoaded (the menu shows or hides its mission button).
  void PreLoadSaveData();
  static engine::UIEvent<>& OnMissionsLoaded();
  // Draws today's missions and saves; nothing without at least four mission rows.
  void RefreshInfo();
  // Writes the record, or deletes the key when there is none.
  void SaveMissionDataInfo();
  // The one entry for progress: adds to today's running mission of that kind (capped at its
  // target, which completes it and raises OnMissionComplete) and saves. Nothing, and no save,
  // without missions, without a running mission of that kind, or on level 1.
  void OnMissionUpdate(MissionType curtype, int32_t addvalue);
  static engine::UIEvent<>& OnMissionComplete();

  // Reads.
  // A record with missions, and the player past the first level.
  bool isHaveMission() const;
  bool IsShowMissionTips() const;
  bool IsMissionFinished() const;
  engine::TimeSpan GetRemainingTime() const;
  MissionInfo* getMissionInfoByType(int32_t missiontype);

  std::optional<SaveMissionData> curSaveData;
  engine::DateTime NextTime;
  engine::OrderedMap<int32_t, std::shared_ptr<MissionData>> CurMissionDic;  // by mission type
  std::vector<std::shared_ptr<MissionData>> SortMissionData;                // display order

 private:
  int32_t SelectMissionCount = 4;
  engine::TimeSpan remainingtime;
  bool IsWaiting = false;
};

}  // namespace game
