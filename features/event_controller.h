#pragma once
// Timed events: runs of sub-levels on one theme, open during a window that repeats every year.
// The controller chooses the event of each event page, draws an event's sub-levels, runs the
// sub-levels of the current event one after the other with the run's used time, and keeps per
// event the best time, the play state and the claimed boxes under "EventSaveData".
//
// Contents: stored progress; page events; sub-levels; a run; fields.
//
// A window whose texts do not read never runs and never starts; a stored record of such a
// window is dropped at load. A theme without levels gives an event no sub-level: its run
// cannot start (the director refuses it). Reads on a missing record, run or sub-level give
// none and are logged, never an index past an end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/data/ordered_map.h"
#include "features/save_progress_event_data.h"
#include "foundation/data_reader.h"
#include "foundation/pv_log.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"

namespace game {

class EventController : public SingletonScene<EventController> {
 public:
  // Stored progress
  // Once at the game scene's start, before the event page shows: records of windows that no
  // longer run are dropped (their boxes reported) and the rest kept.
  void PreLoadSaveProgressData();
  // Writes the records, or deletes the key when there are none.
  void SaveEventData();
  // The stored record of an event; none without one.
  SaveProgressEventData* GetSaveData(const EventData& curdata);
  const SaveProgressEventData* GetSaveData(const std::string& eventid) const;

  // Page events
  // Rebuilds PageEventsDic from the trigger table and the clock: an ordinary page shows its
  // first running window's event or none; a looping page its running one, else the one that
  // starts soonest. Each chosen event's curTime is its window.
  void CheckStartEvent();
  // The first page event (page order) whose window runs; else the first page event; none
  // without page events.
  std::shared_ptr<EventData> GetFirstOpenEvent();
  // Among the running page events the one with the highest numeric ID (an ID that is no number
  // counts as 0, logged); else the first page event; none without page events.
  std::shared_ptr<EventData> GetFirstNewOpenEvent();
  // The event's window runs now.
  static bool IsRunning(const EventData& curdata);
  // An ID as the number that orders events; one that is no number counts as 0 (logged).
  static int64_t NumericId(const std::string& id, const char* what = "Event");

  // Sub-levels
  // Draws the event's sub-levels: mAllLevel of its theme's levels in random order (fewer when
  // the theme has fewer; none without levels); in test-level mode all of them by numeric ID.
  void RefreshSubLevel(const EventData& curdata);
  // Draws anew, then queues the first sub-level's bundles for download on devices that keep
  // more in memory; nothing is queued without a sub-level.
  void RefreshSubLevelAndPredownload(const EventData& curdata);
  // The first drawn sub-level (for predownloading); none when none is drawn.
  std::shared_ptr<EventLevelData> GetFirstSubLevel(const EventData& curdata) const;
  // Whether the local-test switch takes every level of a theme in order (the map's switch).
  static inline engine::Resettable<std::function<bool()>> IsTestLevelHook;

  // A run
  // Makes the event current: sub-level 0, time 0, a copy of its drawn sub-levels (drawn first
  // when it has none yet).
  void InitPlayEvent(std::shared_ptr<EventData> curdata);
  // The sub-level being played, the one after it; none past the end or without a run.
  std::shared_ptr<EventLevelData> GetCurEventLevelData() const;
  std::shared_ptr<EventLevelData> GetNextEventLevelData() const;
  // The run can start: an event with at least one sub-level.
  bool CanStartCurEvent() const;
  // The items to find in the current sub-level: `items` shuffled in place, then the first of
  // them as many as the event gives this sub-level (all without a run).
  template <class Item>
  std::vector<Item> GetEventItems(std::vector<Item>& items);
  // Records that the current event is being played (a record made, renewed or a replay
  // reported).
  void OnEnterEvent();
  // Ends the current sub-level with the run's used time; true after the last one, whose run is
  // then recorded.
  bool FinisedEventLevel(float totalTime);
  // Records a finished run: the play state and the best time in whole seconds.
  void OnFinishEvent(const EventData& curdata, float totaltime);
  // Raises the claimed boxes to `box` (never lowers them) and saves in this frame's store
  // commit, so a payment made in the same frame lands with it. Nothing without a record.
  void OnClaimEventBox(const EventData& curdata, int32_t box);

  // Fields (in the order the pages, the director and the level screen read them)
  engine::OrderedMap<std::string, SaveProgressEventData> SaveEventDic;    // by event id
  engine::OrderedMap<int32_t, std::shared_ptr<EventData>> PageEventsDic;  // by page number
  std::shared_ptr<EventData> curEventData;                                // the event played
  RowList<EventLevelData> curLevelDataList;                               // the run's sub-levels
  engine::OrderedMap<std::string, RowList<EventLevelData>> SubLevelDic;   // last draw by event id
  int32_t curEventSubLevel = 0;                                           // from 0
  float curUsedTime = 0;  // seconds over the run's finished sub-levels

 private:
  // The record for the current window of `curdata`: made when absent, renewed when it belongs
  // to another window (the old window's boxes reported). False when the event has no window.
  enum class Entry { Made, Renewed, Same };
  bool TakeRecord(const EventData& curdata, Entry& entry);
};

template <class Item>
std::vector<Item> EventController::GetEventItems(std::vector<Item>& items) {
  if (!curEventData) {
    PVLog::LogError("Event items asked without a running event; every item is taken");
    return items;
  }
  const int32_t target = curEventData->GetLevelTarget(curEventSubLevel);
  Tools::Shuffle(items);
  const size_t count = target < 0 ? 0 : std::min(items.size(), static_cast<size_t>(target));
  return std::vector<Item>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace game
