#pragma once
// Limit missions: a short bonus map offered for a while after a special item of a Find level
// is tapped. Here so far: the per-level records, their load at scene start (windows whose end
// has passed are closed) and their save.

#include <cstdint>

#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "features/save_limit_mission_data.h"
#include "foundation/singleton.h"

namespace game {

class LimitMissionController : public SingletonScene<LimitMissionController> {
 public:
  // Once at the game scene's start.
  void PreLoadSaveProgressData();
  // Writes the records, or removes the key when there are none.
  void SaveMissionData();

  bool IsLocalLoad = false;                                          // editor flag
  engine::OrderedMap<int32_t, SaveLimitMissionData> SaveMissionDic;  // by level id
  bool IsOpening = false;  // the level on screen has an open window
  engine::DateTime NextTime;
};

}  // namespace game
