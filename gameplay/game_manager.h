#pragma once
// The game director. Here so far: the level order the panel manager loads at start-up, and
// whether the ad banner may show.

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/singleton.h"

namespace game {

class GameManager : public SingletonScene<GameManager> {
 public:
  // Loads the level order (stored, else from the design table, else identity).
  void PreLoadData();
  // The level ID played at progress number `levelid` (from 1).
  int32_t GetLevelID(int32_t levelid) const;
  // The ad banner may show: forced, or past cat level 9.
  static bool CanShowBanner();

  std::optional<std::vector<int32_t>> curLevelSortList;
};

}  // namespace game
