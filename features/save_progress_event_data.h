#pragma once
// One event's stored progress, kept in the map under "EventSaveData".

#include <cstdint>
#include <string>

namespace game {

struct SaveProgressEventData {
  std::string eventid;
  int32_t totalTime = 2147483647;  // best finished run in whole seconds; the largest while none
  std::string startTime;           // the window of the record, stored form
  std::string endTime;
  int32_t curclaimBox = 0;  // boxes claimed, 0 to 3
  int32_t playstate = 0;    // 1 entered, 2 finished at least once

  template <class V>
  void Fields(V& v) {
    v("eventid", eventid);
    v("totalTime", totalTime);
    v("startTime", startTime);
    v("endTime", endTime);
    v("curclaimBox", curclaimBox);
    v("playstate", playstate);
  }

  bool IsClaimedBox(int32_t box) const { return curclaimBox >= box; }
};

}  // namespace game
