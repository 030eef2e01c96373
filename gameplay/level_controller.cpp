/*
 * Holds level progress records in memory, backed by one file each, and per-map records backed by
 * the key-value store. PreLoadSaveProgressData fills both tables; InitLevelInfo then points
 * curProgressData, saveKey and saveFileName at one record, and the layout checks, finds and saves
 * work through these. curProgressData shares its object with SaveLevelDic, so a find changes both
 * at once. Finds and lost lives only raise needSaveFlag, and ExitLevel does the write. After a
 * deletion curProgressData stays but its table entry is gone, and SaveLevelData then writes
 * nothing.
 */
#include "gameplay/level_controller.h"

#include <algorithm>
#include <climits>

#include "content/resources_manager.h"
#include "engine/core/console.h"
#include "engine/data/files.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"

namespace game {

namespace {

constexpr const char* kLevelCacheFolder = "LevelCacheData";
// Far above any real save; a bigger file is treated as unreadable rather than loaded whole.
constexpr uint64_t kMaxLevelFileBytes = 16ull << 20;

}  // namespace

// Only a success is remembered. When the folder cannot be made the result is none and the next
// call tries again, so each caller has to test it.
std::optional<std::filesystem::path> LevelController::LevelCacheDir() {
  if (!levelcacheDir) {
    auto dir = engine::Files::SafeJoin(engine::Files::DataFolder(), kLevelCacheFolder);
    if (!dir || !engine::Files::MakeFolders(*dir)) return std::nullopt;
    levelcacheDir = *dir;
  }
  return levelcacheDir;
}

// Clearing the table detaches any record selected before: curProgressData would still point at the
// old object, so InitLevelInfo has to run again after this.
void LevelController::PreLoadSaveProgressData() {
  SaveLevelDic.clear();
  ALLMapInfo = game::SaveMapInfo{};

  auto loadRow = [&](const std::shared_ptr<LevelData>& row) {
    if (!row) return;
    // An empty save name means the layout name is not a plain file name: nothing is read.
    std::string findFile = row->SaveFindDataAsset();
    // The table key is the full layout name while the file goes by the derived save name, so the
    // two have to be passed separately.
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
  // The first record under a key wins, so a layout named by two rows is read once. The name is
  // checked before it is joined to the folder, which keeps the path inside it.
  if (SaveLevelDic.contains(key) || !engine::Files::IsPlainFileName(fileName)) return;
  auto dir = LevelCacheDir();
  if (!dir) return;
  std::filesystem::path path = *dir / fileName;
  if (!engine::Files::Exists(path)) return;

  auto text = engine::Files::ReadText(path, kMaxLevelFileBytes);
  // Unlike a file that does not parse, one that cannot be read is left on disk. The level has no
  // record then, so selecting it makes a new one, whose first save writes to the same name.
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

// Enters a record even when nothing is stored, so after start-up each map of the tables has an
// entry, with zero counts if it was never played.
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

// Memory is updated first, so GetMapInfo gives the new values for the rest of the session even
// when there is no key-value store to write to.
void LevelController::SaveMapInfo(const LevelData& level, const SingleMapInfo& info) {
  ALLMapInfo.MapInfo.insert_or_assign(level.MapName, info);
  if (auto* prefs = PlayerprefsManager::Instance())
    prefs->SetValueString(GameDefine::GetMapSaveName(level.MapName),
                          MessageParser::ParseToString(info), true);
}

std::shared_ptr<SaveProgressLevelData> LevelController::GetSaveLevelData(const LevelData& level,
                                                                         GameType gametype) const {
  const TableText* key = nullptr;
  if (gametype == GameType::Find)
    key = &level.mFindDataAsset;
  else if (gametype == GameType::Match)
    key = &level.mMatchDataAsset;
  // Modes other than Find and Match leave the key null. The record returned is the table's own
  // object, not a copy, so a caller that changes it changes the stored progress.
  if (!key) return nullptr;
  auto* found = SaveLevelDic.get(*key);
  return found ? *found : nullptr;
}

std::shared_ptr<SaveProgressLevelData> LevelController::GetSaveLevelData(
    const CatLevelData* /*catLevel*/) const {
  auto* found = SaveLevelDic.get(CatLevelName);
  return found ? *found : nullptr;
}

// ---- the current record ----

void LevelController::InitLevelInfo(const LevelData* leveldata, GameType gametype,
                                    bool iscurCatlevel) {
  // An older cat level clears all three current fields. Finds, lives and saves test for them and
  // do nothing, so the level can be replayed without touching any progress.
  if (gametype == GameType::FindCat && !iscurCatlevel) {
    saveKey.reset();
    saveFileName.reset();
    curProgressData.reset();
    return;
  }
  std::string key, file;
  if (gametype == GameType::FindCat) {
    key = file = CatLevelName;
  } else if (leveldata && (gametype == GameType::Match || gametype == GameType::Find)) {
    // The save names are empty when the table cell is no plain file name (logged there).
    LevelData& row = const_cast<LevelData&>(*leveldata);
    key = gametype == GameType::Match ? row.mMatchDataAsset : row.mFindDataAsset;
    file = gametype == GameType::Match ? row.SaveMatchDataAsset() : row.SaveFindDataAsset();
  }
  // Refusing a name also clears the selection; otherwise finds in this level would be added to the
  // record of the level played before.
  if (key.empty() || file.empty() || !engine::Files::IsPlainFileName(file)) {
    PVLog::LogError("Level save refused (not a plain file name): " + key);
    saveKey.reset();
    saveFileName.reset();
    curProgressData.reset();
    return;
  }
  saveKey = key;
  saveFileName = file;
  // Changes of the previous level not yet written lose their flag here, so that level has to be
  // left through ExitLevel before another is selected.
  needSaveFlag = false;
  if (auto* found = SaveLevelDic.get(key); !found || !*found) {
    // The new record is entered in the table before the save, because SaveLevelData looks it up
    // there and writes nothing without an entry. TempAllTime is zeroed first too, since the save
    // may add play time to it.
    curProgressData = std::make_shared<SaveProgressLevelData>();
    curProgressData->life = GameDefine::MaxLife;
    curProgressData->isFirstMiss = 1;
    TempAllTime = 0;
    SaveLevelDic.insert_or_assign(key, curProgressData);
    SaveLevelData();
    return;
  } else {
    curProgressData = *found;
  }
  // A record of many finds with no time comes from before times were kept: it is marked so
  // the results can tell (the smallest 32-bit integer), and later times add to the mark.
  const size_t finds =
      curProgressData->FindItemIndexList ? curProgressData->FindItemIndexList->size() : 0;
  // Finds 10 with AllTime 0 gives the mark, and 90 seconds of play then store INT32_MIN + 90. Such
  // a sum is still below 1 at the next opening, so the record goes back to the bare mark.
  if (finds >= 10 && curProgressData->AllTime <= 1) curProgressData->AllTime = INT32_MIN;
  TempAllTime = curProgressData->AllTime;
}

void LevelController::StartLevel() { needSaveFlag = true; }

// With allcount 50, index 50 stays and 51 goes. The list is walked from the back so that an erase
// does not shift entries still to be visited. The file is written only when the count or the list
// changed.
void LevelController::SetLevelInfo(int32_t allcount) {
  if (!curProgressData) return;
  bool removed = false;
  if (auto& list = curProgressData->FindItemIndexList) {
    for (size_t i = list->size(); i-- > 0;) {
      if ((*list)[i] > allcount) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  const bool changed = curProgressData->AllCount != allcount;
  if (changed) curProgressData->AllCount = allcount;
  if (changed || removed) SaveLevelData();
}

// Random pairs use only names that no fixed pair of the layout has. When the saved draw is kept,
// maplevelData is left as it was, so the pairs to show have to be taken from the record's
// RandomMatchItemsList; after a redraw both lists are the same.
void LevelController::SetMatchLevelInfo(const std::vector<std::string>& allitemNameList,
                                        MapLevelMatchData& maplevelData, int32_t allcount) {
  if (!curProgressData) return;
  SaveProgressLevelData& record = *curProgressData;
  bool removed = false;
  if (auto& list = record.FindItemIndexList) {
    for (size_t i = list->size(); i-- > 0;) {
      if ((*list)[i] > allcount) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  std::vector<std::string> freeNames = allitemNameList;
  for (const MatchItemPairData& pair : maplevelData.MatchItemsList)
    std::erase(freeNames, pair.itemName);
  if (!record.RandomMatchItemsList) record.RandomMatchItemsList.emplace();
  std::vector<MatchItemPairData>& saved = *record.RandomMatchItemsList;
  std::vector<MatchItemPairData>& slots = maplevelData.RandomMatchItemsList;

  // A drawn level keeps its pairs: what a draw would give is min(slots, free names) pairs (the
  // slots as they are when no name is free).
  const size_t expected =
      freeNames.empty() ? slots.size() : std::min(slots.size(), freeNames.size());
  // With 6 slots and 4 free names a draw gives 4 pairs, so a saved list of 6 no longer fits and is
  // drawn again. A changed allcount forces a redraw even when the number of pairs is right.
  bool redraw =
      (!slots.empty() && saved.empty()) || record.AllCount != allcount || saved.size() != expected;
  if (!freeNames.empty()) {
    // A saved name that has left the bundle, or that the layout now uses for a fixed pair, makes
    // the whole draw invalid.
    for (const MatchItemPairData& pair : saved)
      if (std::find(freeNames.begin(), freeNames.end(), pair.itemName) == freeNames.end())
        redraw = true;
  }
  if (redraw) {
    if (!freeNames.empty()) {
      // Names and slots are shuffled separately: the first decides which items appear, the second
      // which places are dropped when names run short.
      Tools::Shuffle(freeNames);
      Tools::Shuffle(slots);
      // With 6 slots and 4 names, slots 5 and 4 are erased and slots 3 to 0 get names. Going down
      // from the end keeps the remaining indices valid.
      for (size_t i = slots.size(); i-- > 0;) {
        if (i < freeNames.size())
          slots[i].itemName = freeNames[i];
        else
          slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    // The copy holds the positions as well as the names, so the level looks the same when it is
    // opened again.
    saved = slots;
    record.AllCount = allcount;
  }
  if (redraw || removed) {
    PVLog::LogInfo(std::string("Change match Level:") + (redraw ? "True" : "False") +
                   "::" + (removed ? "True" : "False"));
    SaveLevelData();
  }
}

// ---- finds ----

bool LevelController::IsFinded(int32_t index) const {
  if (!curProgressData || !curProgressData->FindItemIndexList) return false;
  const auto& list = *curProgressData->FindItemIndexList;
  return std::find(list.begin(), list.end(), index) != list.end();
}

// The list holds pickups chosen but not yet collected: CheckFindCoinInfo fills it and FindCoinItem
// takes entries out.
bool LevelController::IsNeedShowCoin(int32_t index) const {
  if (!curProgressData || !curProgressData->ShowCoinItemIndexList) return false;
  const auto& list = *curProgressData->ShowCoinItemIndexList;
  return std::find(list.begin(), list.end(), index) != list.end();
}

bool LevelController::IsFindedMissionItem(int32_t index) const {
  if (!curProgressData || !curProgressData->FindMissionItemIndexList) return false;
  const auto& list = *curProgressData->FindMissionItemIndexList;
  return std::find(list.begin(), list.end(), index) != list.end();
}

// The time is added to TempAllTime, the total at opening, and not to AllTime, because usedtime
// counts from the opening. With a base of 100, calls with 10.9 and then 25 give 110 and 125. The
// 64-bit sum is clamped so that it cannot wrap. Callers must have checked curProgressData; zero,
// negative and NaN times change nothing.
void LevelController::ApplyUsedTime(float usedtime) {
  if (!(usedtime > 0)) return;
  const int64_t total = static_cast<int64_t>(TempAllTime) + static_cast<int64_t>(usedtime);
  curProgressData->AllTime = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void LevelController::FindItem(int32_t index, float usedtime) {
  if (!curProgressData) return;
  if (!curProgressData->FindItemIndexList) curProgressData->FindItemIndexList.emplace();
  // An index already in the list is added a second time, so callers need to ask IsFinded first if
  // the list is to count distinct finds.
  curProgressData->FindItemIndexList->push_back(index);
  ApplyUsedTime(usedtime);
  needSaveFlag = true;
}

// An index that is not listed leaves the list alone, but the time is still applied and a save is
// still asked for.
void LevelController::FindCoinItem(int32_t index, float usedtime) {
  if (!curProgressData) return;
  if (auto& list = curProgressData->ShowCoinItemIndexList) {
    if (auto it = std::find(list->begin(), list->end(), index); it != list->end()) list->erase(it);
  }
  ApplyUsedTime(usedtime);
  needSaveFlag = true;
}

void LevelController::FindMissionItem(int32_t index, float usedtime) {
  if (!curProgressData) return;
  if (!curProgressData->FindMissionItemIndexList)
    curProgressData->FindMissionItemIndexList.emplace();
  curProgressData->FindMissionItemIndexList->push_back(index);
  ApplyUsedTime(usedtime);
  needSaveFlag = true;
}

void LevelController::ReduceLife(int32_t life, float usedtime) {
  if (!curProgressData) return;
  // The argument is the number of lives left, stored as given; nothing is subtracted here.
  curProgressData->life = life;
  ApplyUsedTime(usedtime);
  needSaveFlag = true;
}

void LevelController::ShowMiss() {
  if (curProgressData && curProgressData->isFirstMiss == 1) {
    curProgressData->isFirstMiss = 0;
    needSaveFlag = true;
  }
}

// ---- saving and deleting ----

void LevelController::SaveLevelData() {
  if (!curProgressData || !saveKey || !saveFileName) return;
  // The lookup keeps a deleted level deleted: once Remove has erased the entry, a late ExitLevel
  // or focus loss finds none and does not write the file again.
  auto* found = SaveLevelDic.get(*saveKey);
  if (!found || !*found) return;
  const auto& usedTime = LevelScreenUsedTime.get();
  // The screen's time is applied before the text is made, so seconds played since the last find
  // are in the file.
  if (std::optional<float> used = usedTime ? usedTime() : std::nullopt; used && *used > 0)
    ApplyUsedTime(*used);
  const std::string text = MessageParser::ParseToString(**found);
  auto dir = LevelCacheDir();
  if (!dir || !engine::Files::IsPlainFileName(*saveFileName) ||
      !engine::Files::WriteAtomic(*dir / *saveFileName, text)) {
    // The previous file, if any, is left whole; the record stays for the next save.
    engine::Console::Error(
        *saveKey + ":Save Level InfoS Error:could not write " +
        (dir ? (*dir / *saveFileName).string() : std::string(kLevelCacheFolder)));
  }
}

// Clearing the flag means that losing focus and then leaving the level, with no change between
// them, writes once.
void LevelController::ExitLevel() {
  if (!needSaveFlag) return;
  SaveLevelData();
  needSaveFlag = false;
}

void LevelController::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) ExitLevel();
}

std::shared_ptr<SaveProgressLevelData> LevelController::Remove(const std::string& key,
                                                               const std::string& fileName) {
  auto* found = SaveLevelDic.get(key);
  if (!found) return nullptr;
  // The shared pointer is copied before the erase, since found points into the table and is no
  // longer valid after it.
  std::shared_ptr<SaveProgressLevelData> record = *found;
  SaveLevelDic.erase(key);
  // The name is tested only after the entry is gone, so a refused name still removes the progress
  // from memory and just leaves the disk alone.
  if (!engine::Files::IsPlainFileName(fileName)) {
    PVLog::LogError("Level save refused (not a plain file name): " + fileName);
    return record;
  }
  if (auto dir = LevelCacheDir(); dir && engine::Files::Exists(*dir / fileName))
    engine::Files::Delete(*dir / fileName);
  return record;
}

void LevelController::DelLevel() {
  // The current record itself stays: the result screens still read its time.
  if (saveKey && saveFileName) Remove(*saveKey, *saveFileName);
}

// For a key "Map1_A" the file is "Map1.json"; the cat key is its own file name, without an
// extension. A key with no record returns at once, so a file that was never loaded stays.
void LevelController::DelLevel(const std::string& key) {
  if (!SaveLevelDic.contains(key)) return;
  std::string file = key;
  if (key != CatLevelName) {
    if (file.size() >= 2 && (file.ends_with("_A") || file.ends_with("_B")))
      file.resize(file.size() - 2);
    file += ".json";
  }
  Remove(key, file);
}

// saveKey and saveFileName are kept on purpose: ReviveCatLevel needs the key to enter the record
// again. The result is null when the record was already removed.
std::shared_ptr<SaveProgressLevelData> LevelController::DelCatLevelByLifeOut() {
  if (!saveKey || !saveFileName) return nullptr;
  return Remove(*saveKey, *saveFileName);
}

void LevelController::ReviveCatLevel(std::shared_ptr<SaveProgressLevelData> record, int32_t life) {
  // Goes by the current saveKey, so it has to run before another level is selected. If the key has
  // a record again, the newer one is kept and the revival is dropped.
  if (!record || !saveKey || SaveLevelDic.contains(*saveKey)) return;
  record->life = life;
  SaveLevelDic.insert_or_assign(*saveKey, record);
  curProgressData = record;
  // Nothing is written here; the deleted file comes back with the next save.
  needSaveFlag = true;
}

void LevelController::DeletCatCache(const CatLevelData* data) {
  if (!data || UserInfor::CatLevel() <= 1) return;
  if (ResourcesManager* resources = ResourcesManager::Instance())
    resources->DeleteBundlesCache({data->MapAsset()});
}

// ---- Coin mode and find-coin pickups ----

std::vector<MapItemInfo> LevelController::GetCoinItems(
    std::vector<MapItemInfo>& items, const std::map<std::string, int32_t>& CoinCountDic,
    int32_t coinCount) {
  Tools::Shuffle(items);
  // For 100 coins and values 60, 50, 30, 10 in shuffled order: 60 is taken, 50 exceeds the 40 left
  // and is passed over, 30 is taken, and 10 meets the rest exactly and ends the loop. Without an
  // exact fit the total stays below the goal.
  int64_t remaining = coinCount > 0 ? coinCount : 200;
  std::vector<MapItemInfo> taken;
  for (const MapItemInfo& item : items) {
    auto it = CoinCountDic.find(item.itemName);
    if (it == CoinCountDic.end()) {
      PVLog::LogError("Coin item without a value: " + item.itemName);
      continue;
    }
    if (it->second > remaining) continue;
    taken.push_back(item);
    if (it->second == remaining) break;
    remaining -= it->second;
  }
  return taken;
}

void LevelController::CheckFindCoinInfo(std::vector<MapItemInfo>& itemCoinlist, bool istestlevel) {
  if (!curProgressData) return;
  SaveProgressLevelData& record = *curProgressData;
  if (istestlevel) {
    // A test level lists every pickup each time, whatever was collected before, and does not
    // consult the allowance.
    record.ShowCoinItemIndexList.emplace();
    for (const MapItemInfo& item : itemCoinlist)
      record.ShowCoinItemIndexList->push_back(item.FindIndex);
  } else {
    // isHaveCoin stays 1 after all pickups are collected and the list is empty, which is why the
    // list alone cannot tell whether a choice was made.
    const bool chosen = record.ShowCoinItemIndexList && !record.ShowCoinItemIndexList->empty();
    // The allowance is asked only when the level would get pickups, so a day turns only then.
    if (record.isHaveCoin != 0 || chosen || !CanGenerateFindCoin()) return;
    record.ShowCoinItemIndexList.emplace();
    // After the shuffle, taking the first matches of each name amounts to a random choice of
    // places. FindCoinCount runs parallel to FindCoinNames, so both need the same length and
    // order.
    Tools::Shuffle(itemCoinlist);
    for (size_t n = 0; n < GameDefine::FindCoinNames.size(); ++n) {
      int32_t left = GameDefine::FindCoinCount[n];
      for (const MapItemInfo& item : itemCoinlist) {
        if (left <= 0) break;
        if (item.itemName != GameDefine::FindCoinNames[n]) continue;
        record.ShowCoinItemIndexList->push_back(item.FindIndex);
        --left;
      }
    }
  }
  // Set even when the map had no matching pickup, so the choice is not repeated at the next
  // opening.
  record.isHaveCoin = 1;
  SaveLevelData();
}

// Not a plain query: once the stored end has passed it stores a new one and zeroes the count. The
// key-value store must exist, as the pointer is used unchecked.
bool LevelController::CanGenerateFindCoin() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string stored = prefs->GetValueString(PrefsConstantVar::FindCoinDate, "");
  // An unreadable stored day counts as none: a new day starts.
  if (SavedRecord::EndAhead(stored, TimeUtil::Now())) {
    return prefs->GetValueInt(PrefsConstantVar::FindCoinTimes, 0) <
           ConfigInfo::GetInt(PrefsConstantVar::FindCoinDailyTimes, GameDefine::FindCoinDailyTimes);
  }
  RefreshFindCoinDate();
  prefs->SetValueInt(PrefsConstantVar::FindCoinTimes, 0, false);
  return true;
}

void LevelController::RefreshFindCoinDate() {
  const engine::DateTime now = TimeUtil::Now();
  // At 02:30 on the 5th the end is 04:00 the same day; at 04:00 on the 5th it is 28 hours after
  // midnight, 04:00 on the 6th.
  const engine::DateTime end = now.Date().AddHours(now.Hour() <= 3 ? 4 : 28);
  PlayerprefsManager::Instance()->SetValueString(PrefsConstantVar::FindCoinDate,
                                                 end.ToStoredString(), false);
}

}  // namespace game
