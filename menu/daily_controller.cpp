#include "menu/daily_controller.h"

#include <algorithm>
#include <exception>

#include "engine/data/files.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"

namespace game {

namespace {
const char* const kCacheFolder = "LevelCacheData/Daily";
}

void DailyController::Awake() {
  SingletonScene<DailyController>::Awake();
  AllLevelData = {};
  for (int32_t month = 1; month <= 12; ++month) {
    if (const auto* days = DataManager::GetDailyLevelDataByMonth(month)) {
      AllLevelData[month] = *days;
    }
  }
}

void DailyController::PreLoadSaveProgressData() {
  auto& prefs = *PlayerprefsManager::Instance();
  engine::DateTime now = TimeUtil::Now();
  auto firstOfMonth = engine::DateTime::FromParts(now.Year(), now.Month(), 1);
  StartDateTime = firstOfMonth ? firstOfMonth->AddMonths(-12) : engine::DateTime::MinValue();

  SaveDailyDic = {};

  curClaimBoxNum = prefs.GetValueInt(PrefsConstantVar::DailyBoxNum, 0);
  curSliderNum = prefs.GetValueInt(PrefsConstantVar::DailyBoxSliderNum, 0);
  boxGroup = prefs.GetValueInt(PrefsConstantVar::DailyBoxGroup, 0);
  if (boxGroup == 0) {
    boxGroup = 1;
    prefs.SetValueInt(PrefsConstantVar::DailyBoxGroup, boxGroup, false);
  }

  const auto* boxes = DataManager::GetDailyBoxDataByGroup(boxGroup);
  if (!boxes || boxes->empty()) {
    // A stored group the table no longer has starts over at the first group.
    boxGroup = 1;
    prefs.SetValueInt(PrefsConstantVar::DailyBoxGroup, boxGroup, false);
    boxes = DataManager::GetDailyBoxDataByGroup(boxGroup);
  }
  allBoxData = boxes ? *boxes : RowList<DailyBoxData>{};
  std::erase(allBoxData, nullptr);
  std::stable_sort(allBoxData.begin(), allBoxData.end(),
                   [](const auto& a, const auto& b) { return a->mBox < b->mBox; });

  if (auto read = SavedRecord::LoadFile<DailySaveData>(SaveFilePath(), "read save daily Level",
                                                       "Daily Level Read File Error:"))
    SaveDailyDic = std::move(*read);

  // Days more than a year old are forgotten; the next write leaves them out.
  DailySaveData kept;
  for (const auto& [day, state] : SaveDailyDic) {
    if (!(day < StartDateTime)) kept.insert_or_assign(day, state);
  }
  SaveDailyDic = std::move(kept);
}

void DailyController::SaveEventData() {
  if (SaveDailyDic.empty()) return;
  std::string path = SaveFilePath();
  if (path.empty() ||
      !engine::Files::WriteAtomic(path, MessageParser::ParseToString(SaveDailyDic))) {
    PVLog::LogError(path + "-->:Save Daily Json InfoS Error:" + "the file could not be written");
  }
}

int32_t DailyController::GetDayState(engine::DateTime curtime) const {
  const int32_t* state = SaveDailyDic.get(curtime);
  return state ? *state : -1;
}

std::string DailyController::LevelCacheDir() {
  if (levelcacheDir.empty()) {
    auto folder = engine::Files::SafeJoin(engine::Files::DataFolder(), kCacheFolder);
    if (folder && engine::Files::MakeFolders(*folder)) levelcacheDir = folder->string();
  }
  return levelcacheDir;
}

std::string DailyController::SaveFilePath() {
  std::string dir = LevelCacheDir();
  if (dir.empty()) return {};
  auto file = engine::Files::SafeJoin(dir, PrefsConstantVar::DailySaveData);
  return file ? file->string() : std::string{};
}

}  // namespace game
