#include "features/missing_controller.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"

namespace game {

void MissingController::PreLoadSaveProgressData() {
  curSaveData.reset();
  IsLoadedRes = false;
  curSaveData =
      SavedRecord::Load<game::SaveMissingData>(PrefsConstantVar::MissingSaveData, "Missing");

  const engine::DateTime now = TimeUtil::Now();
  std::optional<engine::DateTime> stored;
  if (curSaveData) stored = SavedRecord::EndAhead(curSaveData->TimeStr, now);
  if (stored) {
    NextTime = *stored;
    curMissingData = DataManager::GetMissingDataById(curSaveData->curid);
    // Without its row the day cannot be judged; the day turn below repairs the chain.
    if (curMissingData) {
      if (curSaveData->curFinishedCount < curMissingData->mDayMax) return;
      IsWaiting = true;
      remainingtime = NextTime - now;
      StartRoutine(WaitForNextDay());
      return;
    }
  }
  RefreshInfo();
}

void MissingController::RefreshInfo() {
  const auto& rows = DataManager::GetMissingDataList();
  if (rows.empty()) {
    PVLog::LogError("MissingData has no rows: no missing-item quest");
    return;
  }
  NextTime = TimeUtil::GetNextRefreshTime(TimeUtil::Now());
  const std::string timeStr = NextTime.ToStoredString();
  if (!curSaveData) {
    curSaveData.emplace();
    curSaveData->TimeStr = timeStr;
    curSaveData->curid = rows.front()->ID;
    curSaveData->ShowPop = 1;
    curMissingData = rows.front();
  } else {
    auto& save = *curSaveData;
    save.TimeStr = timeStr;
    curMissingData = save.curid.empty() ? nullptr : DataManager::GetMissingDataById(save.curid);
    if (!curMissingData) {
      // An empty id, or one a table update removed: the chain starts over.
      save.curid = rows.front()->ID;
      curMissingData = rows.front();
    }
    const int32_t n = static_cast<int32_t>(save.itemNames.size());
    if (save.isShowMissing == 1 && save.isInit == 1 && n > 0) {
      // The pending item becomes the first name.
      int32_t shift = save.curFinishedCount % n;
      if (shift < 0) shift += n;
      std::rotate(save.itemNames.begin(), save.itemNames.begin() + shift, save.itemNames.end());
    } else {
      save.isInit = 0;
      save.curMaxFinishedCount = 0;
    }
    save.curFinishedCount = 0;
    save.curDeltaNum = 0;
    save.ShowPop = 1;
  }
  SaveMissingData();
}

void MissingController::SaveMissingData() {
  auto* prefs = PlayerprefsManager::Instance();
  if (!curSaveData) {
    prefs->RemoveKey(PrefsConstantVar::MissingSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::MissingSaveData,
                        MessageParser::ParseToString(*curSaveData), true);
}

engine::TimeSpan MissingController::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine MissingController::WaitForNextDay() {
  while (IsWaiting) {
    co_await engine::WaitForSeconds(1.0f);
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      co_await engine::WaitForSeconds(1.0f);
      IsWaiting = false;
      RefreshInfo();
    }
  }
}

}  // namespace game
