#pragma once
// Limit missions: a short bonus map offered for a while after a special item of a Find level
// is tapped. The per-level records, their load at scene start (windows whose end has passed
// are closed), opening, ending and closing a window, their save, and the popup's opening for
// the level's current mission.
//
// A level with no mission row opens no window: its item is taken but nothing is offered
// (logged), and a stored window whose rows a table update removed closes when the level shows.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/resettable.h"
#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "features/save_limit_mission_data.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"

namespace game {

class LimitMissionController : public SingletonScene<LimitMissionController> {
 public:
  // Once at the game scene's start.
  void PreLoadSaveProgressData();
  // Writes the records, or removes the key when there are none.
  void SaveMissionData();

  // A Find level shows: true while its window is open (its pickups are then hidden).
  bool CheckStartLimitMission(int32_t levelid);
  // A pickup of the level was tapped: opens (or reopens, with the next mission) a window of
  // "LimitMissionTime" minutes, hides the other pickups, saves and fetches the bonus map.
  void FindMissionItem(int32_t levelid);
  // The level's current mission row: the record's MissionIndex over the level's rows.
  std::shared_ptr<LimitMissionData> GetMissionData(int32_t levelid) const;
  void DownloadRes(int32_t levelid);
  // The window ran out on screen: closed, and the pickups come back once out of view.
  void TimeEnd(int32_t levelid);
  // The bonus map was completed; the level's Find completion removes its record.
  void FinisLimitMission(int32_t levelid);
  void ClearLimitMission(int32_t levelid);
  // The countdown button was tapped: the offer for the level's current mission.
  void OnClickMissionBtn(int32_t levelid);

  // The popup's opening (row, reward view, callback after closing), filled by the screens
  // above this folder; unset, nothing opens (logged).
  static inline engine::Resettable<
      std::function<void(std::shared_ptr<LimitMissionData>, bool, std::function<void()>)>>
      ShowPanel;

  // The map's pickups: hidden (false), shown, or shown once out of view (set by the game
  // scene; unset, nothing happens on the map).
  static inline engine::Resettable<std::function<void(bool isshow, bool CheckInView)>>
      SetAllLimitMissionItems;

  bool IsLocalLoad = false;                                          // editor flag
  engine::OrderedMap<int32_t, SaveLimitMissionData> SaveMissionDic;  // by level id
  bool IsOpening = false;  // the level on screen has an open window
  engine::DateTime NextTime;
};

}  // namespace game
