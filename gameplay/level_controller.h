#pragma once
// Progress inside the levels of Find, Match and the current cat level, kept in one JSON file
// per level under "LevelCacheData" of the data folder, and the per-map records kept in the
// key-value store under "Map_" + map name. Also the daily find-coin allowance (a day runs
// from one 04:00 to the next). Main thread only.
//
// Contents: start-up and per-map records; the current level record (select, reconcile with
// the layout, finds, lives, saves, deletion); the find-coin choice and allowance.
//
// Save files are written whole through a temporary file and a rename: a failed write keeps the
// previous file (and logs "<key>:Save Level InfoS Error:..."); the record in memory stays and
// the next save tries again. A save name taken from a design-table cell must be a plain file
// name; any other is refused with a logged line and the level keeps no progress.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/data/ordered_map.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "gameplay/level_save_records.h"
#include "gameplay/map_level_data.h"

namespace game {

struct LevelData;
struct CatLevelData;

class LevelController : public SingletonScene<LevelController> {
 public:
  // Start-up and per-map records
  // Every level file and per-map record of the level and premium tables. A file or record
  // that does not read is logged and treated as absent, and start-up goes on.
  void PreLoadSaveProgressData();
  // The record of the level's map; a fresh one (not entered) when there is none.
  SingleMapInfo GetMapInfo(const LevelData& level) const;
  // Enters the record and stores it under "Map_" + map name.
  void SaveMapInfo(const LevelData& level, const SingleMapInfo& info);

  // Looking up level records
  // Find or Match: the record under the level's layout name; none for other modes.
  std::shared_ptr<SaveProgressLevelData> GetSaveLevelData(const LevelData& level,
                                                          GameType gametype) const;
  // The current cat level's record; the argument is not consulted.
  std::shared_ptr<SaveProgressLevelData> GetSaveLevelData(const CatLevelData* catLevel) const;

  // The current record
  // Selects (or makes and writes) the record of a Find, Match or cat level before its map
  // loads; for FindCat the level is none and iscurCatlevel tells whether it is the player's
  // current cat level (an older one keeps no progress).
  void InitLevelInfo(const LevelData* leveldata, GameType gametype, bool iscurCatlevel);
  // Play has started: the record is written when the player leaves or the app loses focus.
  void StartLevel();
  // Drops found indices beyond the layout's count and stores the count (Find, FindCat).
  void SetLevelInfo(int32_t allcount);
  // Keeps or redraws the random pairs of a Match level (`allitemNameList`: every template name
  // of the item bundle). The layout's random slots are shuffled in place on a redraw.
  void SetMatchLevelInfo(const std::vector<std::string>& allitemNameList,
                         MapLevelMatchData& maplevelData, int32_t allcount);

  // Finds on the current record; nothing without one. `usedtime` is the level screen's count
  // of seconds played since it opened the level; above 0 it sets AllTime.
  bool IsFinded(int32_t index) const;
  bool IsNeedShowCoin(int32_t index) const;
  bool IsFindedMissionItem(int32_t index) const;
  void FindItem(int32_t index, float usedtime);
  void FindCoinItem(int32_t index, float usedtime);
  void FindMissionItem(int32_t index, float usedtime);
  void ReduceLife(int32_t life, float usedtime);
  void ShowMiss();

  // Saving and deleting
  void SaveLevelData();
  // Writes the record when it changed since play started (leaving the level, focus loss).
  void ExitLevel();
  // Removes the current record and its file.
  void DelLevel();
  // Removes the record under `key` and its file (the key without "_A"/"_B", plus ".json";
  // "CatLevel" for the cat key).
  void DelLevel(const std::string& key);
  void DelCatLevel() { DelLevel(CatLevelName); }
  // As DelLevel(), giving back the removed record for a revival.
  std::shared_ptr<SaveProgressLevelData> DelCatLevelByLifeOut();
  void ReviveCatLevel(std::shared_ptr<SaveProgressLevelData> record, int32_t life);
  // Deletes the downloaded bundles of the cat level's map once the player is past cat level 1.
  void DeletCatCache(const CatLevelData* data);

  // Coin mode and find-coin pickups
  // Shuffles `items` and takes them while their coin values fit under `coinCount` (200 when
  // 0 or less), stopping when it is met exactly. Names without a value are skipped.
  std::vector<MapItemInfo> GetCoinItems(std::vector<MapItemInfo>& items,
                                        const std::map<std::string, int32_t>& CoinCountDic,
                                        int32_t coinCount);
  // Chooses the level's find-coin pickups once per record, under the daily allowance.
  void CheckFindCoinInfo(std::vector<MapItemInfo>& itemCoinlist, bool istestlevel);
  // Whether a level may get pickups today; a new day (or an unreadable stored day) starts now.
  bool CanGenerateFindCoin();
  // Stores the end of the find-coin day: the next 04:00.
  void RefreshFindCoinDate();

  // The save folder, made when missing; none when the data folder cannot hold it.
  std::optional<std::filesystem::path> LevelCacheDir();

  // The level screen's play time since it opened the current level, or none while no level
  // screen shows it (set by the level screen; without it no play time is added at saves).
  static inline engine::Resettable<std::function<std::optional<float>()>> LevelScreenUsedTime;

  // Key = the unstripped layout name (Find, Match) or "CatLevel".
  engine::OrderedMap<std::string, std::shared_ptr<SaveProgressLevelData>> SaveLevelDic;
  game::SaveMapInfo ALLMapInfo;
  const std::string CatLevelName = "CatLevel";
  std::optional<std::string> saveKey;
  std::optional<std::string> saveFileName;
  std::shared_ptr<SaveProgressLevelData> curProgressData;
  bool needSaveFlag = false;
  int32_t TempAllTime = 0;

 protected:
  void OnApplicationFocus(bool hasFocus) override;

 private:
  // Reads one level file into SaveLevelDic under `key` unless a record is there already.
  void LoadLevelFile(const std::string& key, const std::string& fileName,
                     const std::string& source);
  void LoadMapInfo(const std::string& mapName);
  // AllTime from the time the record had when the level opened, plus whole seconds played.
  void ApplyUsedTime(float usedtime);
  // Removes `key`'s record and the file of that name, when both are there to remove.
  std::shared_ptr<SaveProgressLevelData> Remove(const std::string& key,
                                                const std::string& fileName);

  std::optional<std::filesystem::path> levelcacheDir;
};

}  // namespace game
