#pragma once
// The four daily missions, drawn at 04:00 from rotating groups of the mission table: the
// stored record and its load at scene start, the day's draw, progress reports from the whole
// game, claims, and the redraw once every mission is claimed and the reset time has come.
//
// A day holds at most one mission of each type. Bad tables give fewer missions, never a
// crash: a day with no group to draw from has none, a group whose rows would repeat a type
// already drawn gives its first row of another type (or none), and a stored mission whose
// row a table update removed redraws the day, keeping the group rotation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/core/routine.h"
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
  // without missions, without a running mission of that kind, on level 1, or for a count of
  // 0 or less.
  void OnMissionUpdate(MissionType curtype, int32_t addvalue);
  static engine::UIEvent<>& OnMissionComplete();

  // Claims and the day's turn.
  // Marks today's completed mission of that type claimed (it sinks to the end of the display
  // order) and saves; pays nothing. The panel calls it where the reward box pays, so the
  // claim and the payment are one store commit.
  void OnClaimMissionReward(int32_t curmission);
  // The panel has closed: once every mission is claimed, redraws at once when the refresh
  // time has passed, else waits for it a second at a time.
  void CheckRefresh();
  engine::Routine WaitForNextTimeRefresh();
  // The gains the panel has just shown count as seen.
  void UpdateMissionLastValue();
  // Clears a pending automatic opening, then opens the panel; `onCallback` runs when it
  // closes (at once, logged, when no panel answers).
  void ShowMissionUI(std::function<void()> onCallback);
  // The panel's opening, filled by the screens above this folder.
  static inline engine::Resettable<std::function<void(std::function<void()>)>> ShowPanel;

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
  // Today's rows from the stored record; false (nothing kept) when a stored mission has no
  // row of its type or the display order does not match the missions.
  bool RebuildToday();

  int32_t SelectMissionCount = 4;
  engine::TimeSpan remainingtime;
  bool IsWaiting = false;
};

}  // namespace game
