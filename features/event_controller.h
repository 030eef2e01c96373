#pragma once
// Timed events: runs of sub-levels open during a yearly window. Here so far: the per-event
// progress records, their load at scene start (records of closed windows are dropped) and
// their save.

#include <string>

#include "engine/data/ordered_map.h"
#include "features/save_progress_event_data.h"
#include "foundation/singleton.h"

namespace game {

class EventController : public SingletonScene<EventController> {
 public:
  // Once at the game scene's start, before the event page shows.
  void PreLoadSaveProgressData();
  // Writes the records, or deletes the key when there are none.
  void SaveEventData();
  // The stored record of an event id; none without one.
  const SaveProgressEventData* GetSaveData(const std::string& eventid) const;

  engine::OrderedMap<std::string, SaveProgressEventData> SaveEventDic;  // by event id
};

}  // namespace game
