#pragma once
// One level's limit-mission window, stored in the map under "LimitMissionSaveData".

#include <cstdint>
#include <string>

namespace game {

struct SaveLimitMissionData {
  int32_t MissionIndex = 0;  // reopenings after the first window
  bool isOpen = false;       // the bonus map may be entered
  std::string TimeStr;       // end of the window, stored form

  template <class V>
  void Fields(V& v) {
    v("MissionIndex", MissionIndex);
    v("isOpen", isOpen);
    v("TimeStr", TimeStr);
  }
};

}  // namespace game
