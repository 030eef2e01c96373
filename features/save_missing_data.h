#pragma once
// The missing-item quest's stored state, kept as JSON under "MissingSaveData".

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct SaveMissingData {
  int32_t isShowMissing = 0;        // 1 while an item is lost (placed, not yet found)
  std::string curid;                // the chain position: a MissingData row
  std::string curItemName;          // the lost item's object name
  int32_t curMaxFinishedCount = 0;  // finds for the current row; the chain moves on at mDayMax
  int32_t curFinishedCount = 0;     // finds since the last day turn
  int32_t curDeltaNum = 0;          // classic finds counted toward the next lost item
  std::string TimeStr;              // next day turn, stored form
  int32_t isInit = 0;               // 1 once itemNames holds the shuffled item set
  std::vector<std::string> itemNames;
  int32_t curInLevel = 0;       // level id hiding the lost item
  int32_t curPeoIndexPos = -1;  // -1 first spot out of view, -2 random spot, else that spot
  int32_t ShowPop = 0;          // 1: the popup opens by itself at the next placement

  template <class V>
  void Fields(V& v) {
    v("isShowMissing", isShowMissing);
    v("curid", curid);
    v("curItemName", curItemName);
    v("curMaxFinishedCount", curMaxFinishedCount);
    v("curFinishedCount", curFinishedCount);
    v("curDeltaNum", curDeltaNum);
    v("TimeStr", TimeStr);
    v("isInit", isInit);
    v("itemNames", itemNames);
    v("curInLevel", curInLevel);
    v("curPeoIndexPos", curPeoIndexPos);
    v("ShowPop", ShowPop);
  }
};

}  // namespace game
