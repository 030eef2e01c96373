#pragma once
// The daily missions' stored state, kept as JSON under "MissionSaveData".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/ordered_map.h"

namespace game {

// One mission's progress.
struct MissionInfo {
  std::string missionid;  // the MissionData row
  int32_t lastvalue = 0;  // what the panel showed last; it animates from here
  int32_t curvalue = 0;
  int32_t curstate = 0;  // 0 running, 1 completed, 2 claimed

  template <class V>
  void Fields(V& v) {
    v("missionid", missionid);
    v("lastvalue", lastvalue);
    v("curvalue", curvalue);
    v("curstate", curstate);
  }
};

struct SaveMissionData {
  std::vector<int32_t> gruopList;  // rotation order of the mission groups
  int32_t curGroupindex = 0;       // first group of the next draw
  std::string TimeStr;             // refresh time of today's missions, stored form
  engine::OrderedMap<int32_t, MissionInfo> missiondic;  // today's missions by mission type
  int32_t AutoShowPop = 0;                              // 1: the mission panel opens by itself once
  std::vector<int32_t> sortKeys;                        // today's mission types in display order

  template <class V>
  void Fields(V& v) {
    v("gruopList", gruopList);
    v("curGroupindex", curGroupindex);
    v("TimeStr", TimeStr);
    v("missiondic", missiondic);
    v("AutoShowPop", AutoShowPop);
    v("sortKeys", sortKeys);
  }
};

}  // namespace game
