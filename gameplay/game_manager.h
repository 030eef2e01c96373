#pragma once
// The game director. Here so far: the level order the panel manager loads at start-up,
// whether the ad banner may show, and the records of the level being played that the map
// reads (the level starts that set them come with the director's own issue).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "gameplay/level_save_records.h"
#include "gameplay/map_level_data.h"

namespace game {

struct LevelData;
struct CatLevelData;
struct ChallengeTypeData;
struct ChallengeData;
struct DailyLevelData;
struct LimitMissionData;

class GameManager : public SingletonScene<GameManager> {
 public:
  // Loads the level order (stored, else from the design table, else identity).
  void PreLoadData();
  // The level ID played at progress number `levelid` (from 1).
  int32_t GetLevelID(int32_t levelid) const;
  // The ad banner may show: forced, or past cat level 9.
  static bool CanShowBanner();

  // The map is played at the player's progress for the first time: its record has no Find
  // completion, or it is the level the progress number names.
  bool FirstPlayLevel() const;
  // A first-play Find level of a classic map: the one case whose areas open one by one.
  bool FirstPlayFindLevel() const;

  // The targets of a Challenge or LimitMission level: `items` shuffled in place, then the
  // first `findcount` (fewer when the list is shorter).
  std::vector<MapItemInfo> GetTargetCountItems(std::vector<MapItemInfo>& items, int32_t findcount);
  // The same for Daily levels, with at most `LimitTypes` different item names.
  std::vector<MapItemInfo> GetTargetCountItemsByLimitTypes(std::vector<MapItemInfo>& items,
                                                           int32_t findcount, int32_t LimitTypes);

  std::optional<std::vector<int32_t>> curLevelSortList;
  // The level being played.
  GameType curGameType = GameType::None;
  std::shared_ptr<LevelData> curLevelData;  // also kept while other modes run
  std::shared_ptr<CatLevelData> curCatLevelData;
  SingleMapInfo curMapInfo;
  std::shared_ptr<ChallengeTypeData> curChallengeTypeData;
  std::shared_ptr<ChallengeData> curChallengeData;
  std::shared_ptr<DailyLevelData> curDailyData;
  std::shared_ptr<LimitMissionData> curLimitMissionData;
  bool IsGrayMap = false;    // a daily map shown gray that turns to colour as items are found
  bool IsInPremium = false;  // the map was opened from the premium page
};

}  // namespace game
