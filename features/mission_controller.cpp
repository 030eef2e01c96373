/*
 * Keeps a day's missions in two forms: the stored record in curSaveData, and table rows in
 * CurMissionDic and SortMissionData that must agree with it. PreLoadSaveData comes first and fills
 * both, through RebuildToday or RefreshInfo. A mission's curstate then moves from 0 to 1 in
 * OnMissionUpdate and from 1 to 2 in OnClaimMissionReward. Once the claims are done, CheckRefresh
 * leads to the next draw, directly or through the waiting routine. Changes to the record are
 * written through SaveMissionDataInfo.
 */
#include "features/mission_controller.h"

#include <algorithm>
#include <string>

#include "content/native/firebase_manager.h"
#include "engine/core/random.h"
#include "engine/core/resettable.h"
#include "foundation/data_manager.h"
#include "foundation/game_setting_data.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"

namespace game {

engine::UIEvent<>& MissionController::OnMissionsLoaded() {
  static engine::Resettable<engine::UIEvent<>> event;
  return *event;
}

engine::UIEvent<>& MissionController::OnMissionComplete() {
  static engine::Resettable<engine::UIEvent<>> event;
  return *event;
}

namespace {

// A cat mission leads the missions of its box class.
int32_t SortType(int32_t type) {
  // Used for ordering alone; the -10 puts this type first as long as no other type number is
  // lower.
  return type == static_cast<int32_t>(MissionType::FindCat) ? -10 : type;
}

// Stored indexes are outside input: any value lands inside [0, n).
int32_t Wrap(int64_t index, int64_t n) { return static_cast<int32_t>(((index % n) + n) % n); }

}  // namespace

void MissionController::PreLoadSaveData() {
  curSaveData = SavedRecord::Load<SaveMissionData>(PrefsConstantVar::MissionSaveData, "Mission");

  std::optional<engine::DateTime> stored;
  // A record without sort keys, as left by a day that drew nothing, leaves `stored` empty and so
  // leads to a new draw.
  if (curSaveData && !curSaveData->sortKeys.empty())
    stored = SavedRecord::EndAhead(curSaveData->TimeStr, TimeUtil::Now());
  // RebuildToday reads curSaveData unchecked; `stored` can hold a time only when the record
  // exists, so the order of this test matters.
  if (stored && RebuildToday()) {
    NextTime = *stored;
  } else {
    // The old record stays in place here, so the draw goes on from its group rotation.
    RefreshInfo();
  }

  OnMissionsLoaded().Invoke();
}

bool MissionController::RebuildToday() {
  CurMissionDic.clear();
  SortMissionData.clear();
  for (const auto& [type, info] : curSaveData->missiondic) {
    auto row = DataManager::GetMissionDataById(info.missionid);
    // A row a table update removed or retyped: the day is drawn again.
    if (!row || row->mMissionType != type || CurMissionDic.contains(type)) {
      PVLog::LogWarning("MissionSaveData: mission " + info.missionid +
                        " has no matching row; today's missions are drawn again");
      // SortMissionData is still empty at this point, so clearing the map is enough to keep
      // nothing.
      CurMissionDic.clear();
      return false;
    }
    CurMissionDic.insert_or_assign(type, row);
  }
  // Equal sizes, no unknown key and no repeated key together prove that the keys are a reordering
  // of the missions. With missions 1, 2, 3 and keys 1, 2, 2 the sizes agree, but the third key is
  // already listed and the record is refused.
  bool matches = curSaveData->sortKeys.size() == CurMissionDic.size();
  for (int32_t type : curSaveData->sortKeys) {
    auto it = CurMissionDic.find(type);
    const bool listed = std::any_of(SortMissionData.begin(), SortMissionData.end(),
                                    [&](const auto& row) { return row->mMissionType == type; });
    if (it == CurMissionDic.end() || listed) {
      matches = false;
      break;
    }
    SortMissionData.push_back(it->second);
  }
  if (!matches) {
    PVLog::LogWarning("MissionSaveData: the display order does not match today's missions");
    CurMissionDic.clear();
    SortMissionData.clear();
    return false;
  }
  return true;
}

void MissionController::RefreshInfo() {
  // Also ends a wait in progress: the routine's loop stops at its next check of this flag.
  IsWaiting = false;
  NextTime = TimeUtil::GetNextRefreshTime(TimeUtil::Now());
  const std::string timeStr = NextTime.ToStoredString();

  const RowList<MissionData>* table = DataManager::GetMissionDataList();
  // Leaving here keeps the record and the mission lists as they were; IsWaiting and NextTime have
  // already changed.
  if (!table || static_cast<int32_t>(table->size()) < SelectMissionCount) return;

  std::vector<int32_t> groups;
  for (const auto& row : *table)
    if (std::find(groups.begin(), groups.end(), row->GroupID) == groups.end())
      groups.push_back(row->GroupID);
  auto drop = [&](int32_t group) {
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
  };
  if (GameSettingData::IsShowFindCat()) {
    // With exactly four groups none is dropped, so four draws can still come from four different
    // groups.
    if (static_cast<int32_t>(groups.size()) > SelectMissionCount)
      drop(engine::Random::Range(0, 100) <= 50 ? 3 : 2);
  } else {
    drop(0);
  }

  // The shuffle works on a copy, so the shared table keeps its order. Shuffled rows make the first
  // match in the search below a random pick within its group.
  RowList<MissionData> rows = *table;
  Tools::Shuffle(groups);
  Tools::Shuffle(rows);
  CurMissionDic.clear();

  if (curSaveData) {
    // Only the count is compared. While it stays the same, the stored order is kept and this
    // call's shuffled groups go unused, which lets the rotation continue across days.
    if (curSaveData->gruopList.size() != groups.size()) {
      curSaveData->gruopList = groups;
      curSaveData->curGroupindex = 0;
    }
    curSaveData->TimeStr = timeStr;
    curSaveData->missiondic.clear();
    curSaveData->sortKeys.clear();
  } else {
    curSaveData.emplace();
    curSaveData->gruopList = groups;
    curSaveData->TimeStr = timeStr;
    // Set for a brand-new record only; a later redraw leaves the flag alone.
    curSaveData->AutoShowPop = 1;
  }

  auto& save = *curSaveData;
  const int64_t n = static_cast<int64_t>(save.gruopList.size());
  // Wrap divides by n, so an empty group list must not get past this test.
  if (n > 0) {
    // With five groups and a stored index of 4, the draws use positions 4, 0, 1 and 2, and
    // position 3 is stored for next time. A stored -1 wraps to 4. With fewer than four groups, a
    // group comes up again and has to supply another type.
    const int32_t start = Wrap(save.curGroupindex, n);
    for (int32_t i = 0; i < SelectMissionCount; ++i) {
      const int32_t group = save.gruopList[Wrap(int64_t{start} + i, n)];
      // A day holds one mission per type: a group whose first row repeats a drawn type gives
      // its first row of another type. A group without such rows gives no mission that day.
      bool repeats = false;
      auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
        if (row->GroupID != group) return false;
        if (!CurMissionDic.contains(row->mMissionType)) return true;
        repeats = true;
        return false;
      });
      if (it == rows.end()) {
        if (repeats)
          PVLog::LogWarning("MissionData: group " + std::to_string(group) +
                            " has no mission type left that is not drawn today");
        continue;
      }
      const auto& row = *it;
      // Both maps get the same type key, which RebuildToday relies on when it matches the record
      // to table rows.
      save.missiondic.insert_or_assign(row->mMissionType, MissionInfo{row->ID, 0, 0, 0});
      CurMissionDic.insert_or_assign(row->mMissionType, row);
    }
    // The rotation moves on by four positions even if some groups gave no mission.
    save.curGroupindex = Wrap(int64_t{start} + SelectMissionCount, n);
  }

  SortMissionData.clear();
  for (const auto& [type, row] : CurMissionDic) SortMissionData.push_back(row);
  // Lower mBox comes first, and SortType decides only within a box, so a FindCat mission in box 2
  // still follows the missions of box 1.
  std::stable_sort(SortMissionData.begin(), SortMissionData.end(),
                   [](const auto& a, const auto& b) {
                     if (a->mBox != b->mBox) return a->mBox < b->mBox;
                     return SortType(a->mMissionType) < SortType(b->mMissionType);
                   });
  // sortKeys is empty here on both paths above, so appending stores exactly the display order.
  for (const auto& row : SortMissionData) save.sortKeys.push_back(row->mMissionType);
  SaveMissionDataInfo();
}

void MissionController::SaveMissionDataInfo() {
  auto* prefs = PlayerprefsManager::Instance();
  if (!curSaveData) {
    if (prefs->HasKey(PrefsConstantVar::MissionSaveData))
      prefs->RemoveKey(PrefsConstantVar::MissionSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::MissionSaveData,
                        MessageParser::ParseToString(*curSaveData), true);
}

void MissionController::OnMissionUpdate(MissionType curtype, int32_t addvalue) {
  if (addvalue <= 0 || !isHaveMission()) return;
  const auto type = static_cast<int32_t>(curtype);
  auto row = CurMissionDic.find(type);
  MissionInfo* info = getMissionInfoByType(type);
  // Only a running mission takes progress; a completed or claimed one keeps its value.
  if (row == CurMissionDic.end() || !row->second || !info || info->curstate != 0) return;
  info->curvalue += addvalue;
  if (info->curvalue >= row->second->Target) {
    // A target of 10 with 8 reached and 5 added gives 13, which is cut back to 10.
    info->curvalue = row->second->Target;
    info->curstate = 1;
    // Raised with value and state already final, but before the record is written below.
    OnMissionComplete().Invoke();
  }
  SaveMissionDataInfo();
}

void MissionController::OnClaimMissionReward(int32_t curmission) {
  MissionInfo* info = getMissionInfoByType(curmission);
  auto row = CurMissionDic.find(curmission);
  // Requiring state 1 makes a second claim of the same mission do nothing.
  if (!info || row == CurMissionDic.end() || info->curstate != 1) return;
  info->curstate = 2;
  // Claimed missions sink to the bottom, in claiming order.
  auto& keys = curSaveData->sortKeys;
  // The stored keys and SortMissionData move together, so a reload shows the same order. Claiming
  // type 1 in the order 5, 1, 7, 2 gives 5, 7, 2, 1.
  keys.erase(std::remove(keys.begin(), keys.end(), curmission), keys.end());
  keys.push_back(curmission);
  const std::shared_ptr<MissionData> claimed = row->second;
  std::erase(SortMissionData, claimed);
  SortMissionData.push_back(claimed);

  // The mission just claimed is already in state 2 and is counted, so the day's first claim
  // reports 1.
  int32_t count = 0;
  for (const auto& [type, mission] : curSaveData->missiondic)
    if (mission.curstate == 2) ++count;
  if (FirebaseManager* analytics = FirebaseManager::Instance())
    analytics->RecordMissionComplete(count);
  SaveMissionDataInfo();
}

void MissionController::CheckRefresh() {
  // A record with an empty mission map counts as finished, so a day without missions can also be
  // redrawn.
  if (IsWaiting || !curSaveData || !IsMissionFinished()) return;
  // A stored time that cannot be read counts as passed.
  auto next = engine::DateTime::ParseStored(curSaveData->TimeStr);
  // GetRemainingTime works from NextTime, so it must match the record before the wait starts.
  if (next) NextTime = *next;
  if (!next || !(NextTime > TimeUtil::Now())) {
    RefreshInfo();
    return;
  }
  // Must be set before the routine starts, since its loop ends at once when the flag is false; it
  // also keeps a second call from starting another wait.
  IsWaiting = true;
  remainingtime = GetRemainingTime();
  StartRoutine(WaitForNextTimeRefresh());
}

engine::Routine MissionController::WaitForNextTimeRefresh() {
  while (IsWaiting) {
    // Measured against the clock on each pass, so late wake-ups do not add up.
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      IsWaiting = false;
      RefreshInfo();
      co_return;
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}

void MissionController::UpdateMissionLastValue() {
  if (!curSaveData) return;
  bool changed = false;
  for (auto& [type, info] : curSaveData->missiondic) {
    if (info.lastvalue == info.curvalue) continue;
    info.lastvalue = info.curvalue;
    changed = true;
  }
  // Without a difference between shown and current values, nothing is written.
  if (changed) SaveMissionDataInfo();
}

void MissionController::ShowMissionUI(std::function<void()> onCallback) {
  if (curSaveData && curSaveData->AutoShowPop == 1) {
    // Cleared and saved before the panel is looked up, so the automatic opening is used up even
    // when no panel answers.
    curSaveData->AutoShowPop = 0;
    SaveMissionDataInfo();
  }
  if (ShowPanel) {
    (*ShowPanel)(std::move(onCallback));
    return;
  }
  PVLog::LogError("MissionController.ShowMissionUI: no mission panel");
  if (onCallback) onCallback();
}

bool MissionController::isHaveMission() const {
  return curSaveData && !CurMissionDic.empty() && UserInfor::Level() > 1;
}

bool MissionController::IsShowMissionTips() const {
  if (!isHaveMission()) return false;
  for (const auto& [type, info] : curSaveData->missiondic)
    if (info.curstate == 1) return true;
  return false;
}

bool MissionController::IsMissionFinished() const {
  // No record counts as finished here, which is why CheckRefresh tests for the record separately.
  if (!curSaveData) return true;
  for (const auto& [type, info] : curSaveData->missiondic)
    if (info.curstate != 2) return false;
  return true;
}

engine::TimeSpan MissionController::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  // Never negative: a time already passed gives zero, which ends the wait.
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

MissionInfo* MissionController::getMissionInfoByType(int32_t missiontype) {
  if (!curSaveData) return nullptr;
  auto it = curSaveData->missiondic.find(missiontype);
  // The pointer leads into the record, so changes through it are changes to the record. Do not
  // keep it across RefreshInfo, which clears the map.
  return it == curSaveData->missiondic.end() ? nullptr : &it->second;
}

}  // namespace game
