/*
 * Keeps one record per level for a timed bonus offer: whether its window is open, when it ends and
 * which mission row is next. FindMissionItem opens a window, CheckStartLimitMission confirms or
 * closes it when the level shows, and TimeEnd, FinisLimitMission and ClearLimitMission end it.
 * IsOpening and NextTime describe the level on screen, while SaveMissionDic holds the records of
 * all levels, so each change to a record is followed by SaveMissionData. PreLoadSaveProgressData
 * has to run first because it replaces the map.
 */
#include "features/limit_mission_controller.h"

#include <string>
#include <vector>

#include "content/native/firebase_manager.h"
#include "content/resources_manager.h"
#include "engine/core/console.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"

namespace game {

using LimitMissionMap = engine::OrderedMap<int32_t, SaveLimitMissionData>;

void LimitMissionController::PreLoadSaveProgressData() {
  IsOpening = false;
  SaveMissionDic.clear();
  if (auto read = SavedRecord::Load<LimitMissionMap>(PrefsConstantVar::LimitMissionSaveData,
                                                     "LimitMission"))
    SaveMissionDic = std::move(*read);

  // A window does not close while the game is away; its end is judged here. An end that cannot
  // be read counts as passed, so a window never stays open for good.
  const engine::DateTime now = TimeUtil::Now();
  // The loop only collects, so a single save covers all closed windows and a start with nothing to
  // close writes nothing.
  std::vector<int32_t> stopped;
  for (const auto& [level, record] : SaveMissionDic) {
    if (!record.isOpen) continue;
    if (!SavedRecord::EndAhead(record.TimeStr, now)) stopped.push_back(level);
  }
  if (!stopped.empty()) {
    engine::Console::Info("Stop Time Out Limit Mission Data Count:" +
                          std::to_string(stopped.size()));
    // The levels come from this same map, so find needs no end check. MissionIndex is left alone,
    // and the next find moves on from it.
    for (int32_t level : stopped) SaveMissionDic.find(level)->second.isOpen = false;
    SaveMissionData();
  }
}

namespace {

void MapPickups(bool isshow, bool CheckInView) {
  if (const auto& set = LimitMissionController::SetAllLimitMissionItems.get())
    set(isshow, CheckInView);
}

bool HasRows(int32_t levelid) {
  const RowList<LimitMissionData>* rows = DataManager::GetLimitMissionDataByGroup(levelid);
  return rows && !rows->empty();
}

}  // namespace

// Sets NextTime and IsOpening only for a window whose end is ahead and whose level has rows. In
// the other cases the record is closed and saved, so the next call returns at the isOpen test.
bool LimitMissionController::CheckStartLimitMission(int32_t levelid) {
  IsOpening = false;
  auto it = SaveMissionDic.find(levelid);
  if (it == SaveMissionDic.end() || !it->second.isOpen) return false;
  const auto end = engine::DateTime::ParseStored(it->second.TimeStr);
  if (end && *end > TimeUtil::Now()) {
    if (HasRows(levelid)) {
      NextTime = *end;
      IsOpening = true;
      MapPickups(false, false);
      return true;
    }
    engine::Console::Warning("Limit mission window of level " + std::to_string(levelid) +
                      " closed: the level has no mission");
  }
  it->second.isOpen = false;
  SaveMissionData();
  return false;
}

// The row check comes before any change, so a level without missions keeps its record and its
// other pickups as they were.
void LimitMissionController::FindMissionItem(int32_t levelid) {
  if (!HasRows(levelid)) {
    engine::Console::Warning("Limit mission item on level " + std::to_string(levelid) +
                      " has no mission: nothing opens");
    return;
  }
  NextTime = TimeUtil::Now().AddMinutes(ConfigInfo::GetInt("LimitMissionTime", 5));
  const std::string end = NextTime.ToStoredString();
  auto it = SaveMissionDic.find(levelid);
  if (it != SaveMissionDic.end()) {
    // The first find stores index 0 and each later one adds 1. The record outlives TimeEnd and
    // FinisLimitMission, so the missions go on in turn until ClearLimitMission erases it.
    ++it->second.MissionIndex;
    it->second.isOpen = true;
    it->second.TimeStr = end;
  } else {
    SaveMissionDic.insert_or_assign(levelid, SaveLimitMissionData{0, true, end});
  }
  IsOpening = true;
  MapPickups(false, false);
  SaveMissionData();
  // Must follow the update of the record, since DownloadRes picks its row through MissionIndex.
  DownloadRes(levelid);
  if (FirebaseManager* analytics = FirebaseManager::Instance())
    analytics->RecordLimitMissionFind(levelid);
}

std::shared_ptr<LimitMissionData> LimitMissionController::GetMissionData(int32_t levelid) const {
  auto it = SaveMissionDic.find(levelid);
  if (it == SaveMissionDic.end()) return nullptr;
  const RowList<LimitMissionData>* rows = DataManager::GetLimitMissionDataByGroup(levelid);
  if (!rows || rows->empty()) return nullptr;
  // With 3 rows a stored 4 gives row 1, and a stored -1 gives (-1 + 3) % 3 = 2. Adding n is needed
  // because % keeps the sign of a negative index.
  const auto n = static_cast<int64_t>(rows->size());
  // A stored index is outside input: it lands inside the list.
  const int64_t index = ((int64_t{it->second.MissionIndex} % n) + n) % n;
  return (*rows)[static_cast<size_t>(index)];
}

void LimitMissionController::DownloadRes(int32_t levelid) {
  auto row = GetMissionData(levelid);
  ResourcesManager* resources = ResourcesManager::Instance();
  if (row && resources) resources->CheckDownloadBundles(row->GetAssetNames(), true, nullptr);
}

// Does nothing once the window was finished, cleared or already ended, so the pickups are not
// brought back a second time.
void LimitMissionController::TimeEnd(int32_t levelid) {
  if (!IsOpening) return;
  IsOpening = false;
  if (auto it = SaveMissionDic.find(levelid); it != SaveMissionDic.end()) {
    it->second.isOpen = false;
    SaveMissionData();
  }
  MapPickups(true, true);
}

// Unlike ClearLimitMission this keeps the record, and with it the place in the level's list of
// missions. The pickups stay hidden.
void LimitMissionController::FinisLimitMission(int32_t levelid) {
  auto it = SaveMissionDic.find(levelid);
  if (it == SaveMissionDic.end()) return;
  it->second.isOpen = false;
  IsOpening = false;
  SaveMissionData();
}

// Erasing the record also forgets MissionIndex, so a later find on this level begins again at the
// first row.
void LimitMissionController::ClearLimitMission(int32_t levelid) {
  auto it = SaveMissionDic.find(levelid);
  if (it == SaveMissionDic.end()) return;
  SaveMissionDic.erase(levelid);
  IsOpening = false;
  SaveMissionData();
}

void LimitMissionController::OnClickMissionBtn(int32_t levelid) {
  auto row = GetMissionData(levelid);
  if (!row) {
    engine::Console::Warning("Limit mission button of level " + std::to_string(levelid) +
                      " without a mission");
    return;
  }
  if (const auto& show = ShowPanel.get())
    show(row, false, nullptr);
  else
    engine::Console::Error("LimitMissionPanel: nothing opens it");
}

void LimitMissionController::SaveMissionData() {
  auto* prefs = PlayerprefsManager::Instance();
  if (SaveMissionDic.empty()) {
    prefs->RemoveKey(PrefsConstantVar::LimitMissionSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::LimitMissionSaveData,
                        MessageParser::ParseToString(SaveMissionDic), true);
}

}  // namespace game
