/*
 * Keeps the calendar's levels and day states and runs the box cycle. Awake builds the month lists
 * from the tables, and PreLoadSaveProgressData restores the stored progress. A first finish raises
 * curSliderNum, GetDueBox compares that count with the current threshold, and PayAndClaimBox pays
 * and lets ClaimBox advance. Day states go to the save file, the cycle's counters and group to the
 * preferences.
 */
#include "menu/daily_controller.h"

#include <algorithm>

#include "engine/core/resettable.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "gameplay/director_hooks.h"

namespace game {

namespace {

using K = PrefsConstantVar;

PlayerprefsManager& Prefs() { return *PlayerprefsManager::Instance(); }

// The instance whose answer the director's slot holds; a newer instance replaces an older one
// before the older one's destroy runs.
engine::Resettable<const DailyController*> todayHookOwner = nullptr;

}  // namespace

void DailyController::Awake() {
  SingletonScene<DailyController>::Awake();
  AllLevelData = {};
  for (int32_t month = 1; month <= 12; ++month) {
    RowList<DailyLevelData> days;
    if (const auto* rows = DataManager::GetDailyLevelDataByMonth(month)) days = *rows;
    // Null rows are dropped before the count, so the check below sees only real levels.
    std::erase(days, nullptr);
    // A leap year's month is the longest the table must serve.
    const int32_t needed = engine::DateTime::DaysInMonth(2024, month);
    if (static_cast<int32_t>(days.size()) < needed)
      PVLog::LogError("Daily: month " + std::to_string(month) + " has " +
                      std::to_string(days.size()) + " levels for " + std::to_string(needed) +
                      " days; the days past them have no level");
    // A month without rows stays out of the map, and GetDailyLevelData answers null for it.
    if (!days.empty()) AllLevelData[month] = std::move(days);
  }
  // The analytics tell today's level from another day's.
  todayHookOwner = this;
  // The lambda holds this, so it must not outlive the instance; OnDestroy clears it.
  DirectorHooks::TodayDailyID = [this]() -> std::optional<std::string> {
    auto today = GetDailyLevelData(TimeUtil::Now());
    return today ? std::optional<std::string>(today->ID) : std::nullopt;
  };
}

void DailyController::OnDestroy() {
  // Only the owner clears the hook. Otherwise the late destroy of an older instance would remove
  // the one a newer instance has set.
  if (todayHookOwner == this) {
    todayHookOwner = nullptr;
    DirectorHooks::TodayDailyID = nullptr;
  }
  SingletonScene<DailyController>::OnDestroy();
}

// ---- launch ----

void DailyController::PreLoadSaveProgressData() {
  auto& prefs = Prefs();
  engine::DateTime now = TimeUtil::Now();
  auto firstOfMonth = engine::DateTime::FromParts(now.Year(), now.Month(), 1);
  // The cutoff is the first of this month a year back: on 20 May 2025 it is 1 May 2024. If it
  // can't be computed, the minimum date keeps every day.
  auto start = firstOfMonth ? firstOfMonth->TryAddMonths(-12) : std::nullopt;
  StartDateTime = start ? *start : engine::DateTime::MinValue();

  SaveDailyDic = {};

  curClaimBoxNum = prefs.GetValueInt(K::DailyBoxNum, 0);
  curSliderNum = prefs.GetValueInt(K::DailyBoxSliderNum, 0);
  boxGroup = prefs.GetValueInt(K::DailyBoxGroup, 0);
  // 0 is the default for a group never stored; the groups start at 1.
  if (boxGroup == 0) {
    boxGroup = 1;
    prefs.SetValueInt(K::DailyBoxGroup, boxGroup, false);
  }
  TakeBoxGroup();
  if (curClaimBoxNum < 0 || curClaimBoxNum >= static_cast<int32_t>(GameDefine::DailyBox.size()))
    PVLog::LogError("Daily: stored box index " + std::to_string(curClaimBoxNum) +
                    " is past the three boxes; no box is due");

  if (auto read =
          saveFile.Load<DailySaveData>("read save daily Level", "Daily Level Read File Error:"))
    SaveDailyDic = std::move(*read);

  // Days more than a year old are forgotten; the next write leaves them out.
  DailySaveData kept;
  for (const auto& [day, state] : SaveDailyDic) {
    // The cutoff day itself is kept.
    if (!(day < StartDateTime)) kept.insert_or_assign(day, state);
  }
  SaveDailyDic = std::move(kept);
}

// The rows of boxGroup, or of group 1 (stored) when it has none, by mBox.
void DailyController::TakeBoxGroup() {
  const auto* boxes = DataManager::GetDailyBoxDataByGroup(boxGroup);
  if (!boxes || boxes->empty()) {
    boxGroup = 1;
    Prefs().SetValueInt(K::DailyBoxGroup, boxGroup, false);
    boxes = DataManager::GetDailyBoxDataByGroup(boxGroup);
  }
  // The list is a copy, so the erase and the sort below leave the table as it is.
  allBoxData = boxes ? *boxes : RowList<DailyBoxData>{};
  std::erase(allBoxData, nullptr);
  // GetDueBox uses curClaimBoxNum as an index into this list, so the order by mBox decides which
  // box comes first.
  std::stable_sort(allBoxData.begin(), allBoxData.end(),
                   [](const auto& a, const auto& b) { return a->mBox < b->mBox; });
  if (allBoxData.size() < GameDefine::DailyBox.size())
    PVLog::LogError("Daily: box group " + std::to_string(boxGroup) + " has " +
                    std::to_string(allBoxData.size()) + " boxes for " +
                    std::to_string(GameDefine::DailyBox.size()) + "; the missing ones are not due");
}

// ---- day levels and states ----

std::shared_ptr<DailyLevelData> DailyController::GetDailyLevelData(engine::DateTime daytime) const {
  const RowList<DailyLevelData>* days = AllLevelData.get(daytime.Month());
  // Days count from 1 and rows from 0: 3 March is row 2 of month 3.
  const size_t index = static_cast<size_t>(daytime.Day() - 1);
  if (!days || index >= days->size()) return nullptr;
  return (*days)[index];
}

int32_t DailyController::GetDayState(engine::DateTime curtime) const {
  const int32_t* state = SaveDailyDic.get(curtime.Date());
  return state ? *state : -1;
}

void DailyController::OnFinishDaily(engine::DateTime curDay) {
  const engine::DateTime day = curDay.Date();
  // Checked before the state is overwritten: no record (-1) and unlocked (0) both count, while
  // replaying a finished day does not.
  if (GetDayState(day) <= 0) {
    ++curSliderNum;
    Prefs().SetValueInt(K::DailyBoxSliderNum, curSliderNum, false);
  }
  SaveDailyDic.insert_or_assign(day, 1);
  SaveEventData();
}

void DailyController::OnAdUnlockDay(engine::DateTime curDay) {
  // Overwrites whatever is recorded, so it is meant for a day without a record; a finished day
  // would drop back to 0 and count again at its next finish.
  SaveDailyDic.insert_or_assign(curDay.Date(), 0);
  SaveEventData();
}

// ---- the box cycle ----

std::shared_ptr<DailyBoxData> DailyController::GetDueBox() const {
  const auto& thresholds = GameDefine::DailyBox;
  if (curClaimBoxNum < 0 || curClaimBoxNum >= static_cast<int32_t>(thresholds.size()) ||
      curClaimBoxNum >= static_cast<int32_t>(allBoxData.size()))
    return nullptr;
  // With one box claimed the next threshold is 15: at 12 counted days nothing is due, at 15 the
  // second box is.
  if (curSliderNum < thresholds[curClaimBoxNum]) return nullptr;
  return allBoxData[curClaimBoxNum];
}

void DailyController::ClaimBox(int32_t /*curbox*/) {
  auto& prefs = Prefs();
  // Below the last threshold only the index moves and the count runs on: at 16 days, claiming the
  // second box sets the index to 2 and leaves 16.
  if (curSliderNum < GameDefine::DailyBox.back()) {
    ++curClaimBoxNum;
    prefs.SetValueInt(K::DailyBoxNum, curClaimBoxNum, false);
    return;
  }
  // The cycle ends: the counter starts over with the next group's boxes.
  curClaimBoxNum = 0;
  curSliderNum = 0;
  prefs.SetValueInt(K::DailyBoxNum, curClaimBoxNum, false);
  prefs.SetValueInt(K::DailyBoxSliderNum, curSliderNum, false);
  ++boxGroup;
  TakeBoxGroup();
  // Stored after TakeBoxGroup, which may have gone back to group 1.
  prefs.SetValueInt(K::DailyBoxGroup, boxGroup, false);
}

bool DailyController::PayAndClaimBox(const std::function<void(const DailyBoxData&)>& pay) {
  std::shared_ptr<DailyBoxData> box = GetDueBox();
  if (!box) return false;
  // Payment comes first, while the counters still describe this box. The shared pointer keeps the
  // row alive when ClaimBox replaces allBoxData.
  if (pay) pay(*box);
  ClaimBox(curClaimBoxNum + 1);
  return true;
}

// ---- the save ----

void DailyController::SaveEventData() {
  if (SaveDailyDic.empty()) return;
  saveFile.Write(MessageParser::ParseToString(SaveDailyDic), "-->:Save Daily Json InfoS Error:");
}

}  // namespace game
