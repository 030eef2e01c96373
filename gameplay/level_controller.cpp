#include "gameplay/level_controller.h"

#include "engine/data/files.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"

namespace game {

namespace {

constexpr const char* kLevelCacheFolder = "LevelCacheData";
// Far above any real save; a bigger file is treated as unreadable rather than loaded whole.
constexpr uint64_t kMaxLevelFileBytes = 16ull << 20;

}  // namespace

std::optional<std::filesystem::path> LevelController::LevelCacheDir() {
  if (!levelcacheDir) {
    auto dir = engine::Files::SafeJoin(engine::Files::DataFolder(), kLevelCacheFolder);
    if (!dir || !engine::Files::MakeFolders(*dir)) return std::nullopt;
    levelcacheDir = *dir;
  }
  return levelcacheDir;
}

void LevelController::PreLoadSaveProgressData() {
  SaveLevelDic.clear();
  ALLMapInfo = game::SaveMapInfo{};

  auto loadRow = [&](const std::shared_ptr<LevelData>& row) {
    if (!row) return;
    // An empty save name means the layout name is not a plain file name: nothing is read.
    std::string findFile = row->SaveFindDataAsset();
    if (!findFile.empty()) LoadLevelFile(row->mFindDataAsset, findFile, "read save find Level");
    std::string matchFile = row->SaveMatchDataAsset();
    if (!matchFile.empty()) LoadLevelFile(row->mMatchDataAsset, matchFile, "read save match Level");
    LoadMapInfo(row->MapName);
  };
  for (const auto& row : DataManager::GetLevelDataList()) loadRow(row);
  for (const auto& row : DataManager::GetPremiumLevelDataList()) loadRow(row);

  LoadLevelFile(CatLevelName, CatLevelName, "read save Cat Level");
}

void LevelController::LoadLevelFile(const std::string& key, const std::string& fileName,
                                    const std::string& source) {
  if (SaveLevelDic.contains(key) || !engine::Files::IsPlainFileName(fileName)) return;
  auto dir = LevelCacheDir();
  if (!dir) return;
  std::filesystem::path path = *dir / fileName;
  if (!engine::Files::Exists(path)) return;

  auto text = engine::Files::ReadText(path, kMaxLevelFileBytes);
  if (!text) {
    PVLog::LogError("Level save " + fileName + " could not be read; the level starts afresh");
    return;
  }
  // MessageParser has logged a failed parse. Such a file would only fail again at every start,
  // so it goes, and the level starts afresh.
  auto record = MessageParser::ParseMessage<SaveProgressLevelData>(*text, false, source);
  if (!record) {
    engine::Files::Delete(path);
    PVLog::LogError("Level save " + fileName + " did not parse and was deleted");
    return;
  }
  SaveLevelDic.insert_or_assign(key, std::make_shared<SaveProgressLevelData>(std::move(*record)));
}

void LevelController::LoadMapInfo(const std::string& mapName) {
  // Map names are unique across the tables; a repeated one keeps its first record.
  if (ALLMapInfo.MapInfo.contains(mapName)) return;
  auto* prefs = PlayerprefsManager::Instance();
  std::string text = prefs ? prefs->GetValueString(GameDefine::GetMapSaveName(mapName), "") : "";
  SingleMapInfo info;
  if (!text.empty()) {
    // A text that does not parse (logged by MessageParser) reads as a new record; the stored
    // text stays until the map's record is next saved.
    if (auto parsed = MessageParser::ParseMessage<SingleMapInfo>(text, false, "read Map info"))
      info = *parsed;
  }
  ALLMapInfo.MapInfo.insert_or_assign(mapName, info);
}

SingleMapInfo LevelController::GetMapInfo(const LevelData& level) const {
  if (const SingleMapInfo* info = ALLMapInfo.MapInfo.get(level.MapName)) return *info;
  return SingleMapInfo{};
}

void LevelController::SaveMapInfo(const LevelData& level, const SingleMapInfo& info) {
  ALLMapInfo.MapInfo.insert_or_assign(level.MapName, info);
  if (auto* prefs = PlayerprefsManager::Instance())
    prefs->SetValueString(GameDefine::GetMapSaveName(level.MapName),
                          MessageParser::ParseToString(info), true);
}

std::shared_ptr<SaveProgressLevelData> LevelController::GetSaveLevelData(const LevelData& level,
                                                                         GameType gametype) const {
  const std::string* key = nullptr;
  if (gametype == GameType::Find)
    key = &level.mFindDataAsset;
  else if (gametype == GameType::Match)
    key = &level.mMatchDataAsset;
  if (!key) return nullptr;
  auto* found = SaveLevelDic.get(*key);
  return found ? *found : nullptr;
}

std::shared_ptr<SaveProgressLevelData> LevelController::GetSaveLevelData(
    const CatLevelData* /*catLevel*/) const {
  auto* found = SaveLevelDic.get(CatLevelName);
  return found ? *found : nullptr;
}

}  // namespace game
