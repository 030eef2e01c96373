#pragma once
// Progress inside the levels of Find, Match and the current cat level, kept in one JSON file
// per level under "LevelCacheData" of the data folder, and the per-map records kept in the
// key-value store under "Map_" + map name. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/ordered_map.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "gameplay/level_save_records.h"

namespace game {

struct LevelData;
struct CatLevelData;

class LevelController : public SingletonScene<LevelController> {
 public:
  // Start-up: every level file and per-map record of the level and premium tables. A file or
  // record that does not read is logged and treated as absent, and start-up goes on.
  void PreLoadSaveProgressData();

  // Per-map records
  // The record of the level's map; a fresh one (not entered) when there is none.
  SingleMapInfo GetMapInfo(const LevelData& level) const;
  // Enters the record and stores it under "Map_" + map name.
  void SaveMapInfo(const LevelData& level, const SingleMapInfo& info);

  // Level records
  // Find or Match: the record under the level's layout name; none for other modes.
  std::shared_ptr<SaveProgressLevelData> GetSaveLevelData(const LevelData& level,
                                                          GameType gametype) const;
  // The current cat level's record; the argument is not consulted.
  std::shared_ptr<SaveProgressLevelData> GetSaveLevelData(const CatLevelData* catLevel) const;

  // The save folder, made when missing; none when the data folder cannot hold it.
  std::optional<std::filesystem::path> LevelCacheDir();

  // Key = the unstripped layout name (Find, Match) or "CatLevel".
  engine::OrderedMap<std::string, std::shared_ptr<SaveProgressLevelData>> SaveLevelDic;
  game::SaveMapInfo ALLMapInfo;
  const std::string CatLevelName = "CatLevel";

 private:
  // Reads one level file into SaveLevelDic under `key` unless a record is there already.
  void LoadLevelFile(const std::string& key, const std::string& fileName,
                     const std::string& source);
  void LoadMapInfo(const std::string& mapName);

  std::optional<std::filesystem::path> levelcacheDir;
};

}  // namespace game
