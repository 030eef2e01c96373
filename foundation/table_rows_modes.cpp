/*
 * Places yearly event windows in time and derives targets, colours, reward ids and asset lists for
 * the rows of the side modes. A window stores its dates once; each query shifts them by whole
 * years to fit the time it is given. Dates and split cells are parsed on first use and kept on the
 * record, so the cells must be filled before that. Lists with pictures are put together anew on
 * each call, since they leave out what is already loaded.
 */
#include "foundation/table_rows_modes.h"

#include "engine/core/console.h"
#include "engine/data/format.h"

namespace game {
namespace {

// An empty cell must stay empty; otherwise it would turn into the file name ".prefab".
std::string ExtraScene(const std::string& cell) { return cell.empty() ? "" : cell + ".prefab"; }

void AddPictureWhenNotLoaded(std::vector<std::string>& names, const std::string& picture) {
  if (!RowPictureCache::IsHaveTexture(picture)) names.push_back(picture);
}

void LogBadTime(const std::string& timeId, const std::string& text) {
  engine::Console::Error("EventTimeTriggerData ID:" + timeId + ":is Error:" + text);
}

}  // namespace

// EventTimeTriggerData ------------------------------------------------------------------------

engine::DateTime EventTimeTriggerData::StartDateTime() {
  if (!mStartRead && !StartTime.empty()) {
    // Set before parsing, so a text that fails is neither parsed nor logged again on later calls.
    mStartRead = true;
    if (auto parsed = engine::DateTime::ParseStored(StartTime)) {
      mStartDateTime = *parsed;
    } else {
      mStartBad = true;
      LogBadTime(TimeID, StartTime);
    }
  }
  return mStartDateTime;
}

engine::DateTime EventTimeTriggerData::EndDateTime() {
  if (!mEndRead) {
    mEndRead = true;
    if (auto parsed = engine::DateTime::ParseStored(EndTime)) {
      mEndDateTime = *parsed;
    } else {
      // Without an end the window cannot be placed in a year: it never runs.
      mEndBad = true;
      LogBadTime(TimeID, EndTime);
    }
  }
  return mEndDateTime;
}

bool EventTimeTriggerData::Readable() {
  // Called for their side effect: they fill the stored dates and the bad flags. IsInTime and
  // GetEndTime read the stored dates directly and therefore call Readable first.
  StartDateTime();
  EndDateTime();
  return !mStartBad && !mEndBad;
}

bool EventTimeTriggerData::IsInTime(engine::DateTime curtime) {
  if (!Readable()) return false;
  const int32_t n = curtime.Year() - mStartDateTime.Year();
  // The occurrence that began a year earlier may still run (a window across New Year).
  for (int32_t k : {n, n - 1}) {
    // Both dates move by the same number of years, which keeps a window across New Year in one
    // piece. For 20/12/2020 to 05/01/2021 and a curtime of 03/01/2024, n is 4: the first try
    // starts on 20/12/2024, too late, and the second runs from 20/12/2023 to 05/01/2024 and
    // matches. Both ends count as inside.
    auto start = mStartDateTime.TryAddYears(k);
    auto end = mEndDateTime.TryAddYears(k);
    if (start && end && *start <= curtime && curtime <= *end) return true;
  }
  return false;
}

engine::DateTime EventTimeTriggerData::GetNextStartTime(engine::DateTime curtime) {
  const engine::DateTime start = StartDateTime();
  // With a start of 20/12/2020, 03/01/2024 gives 20/12/2024, while 25/12/2024 is already past that
  // and gives 20/12/2025. A curtime equal to the start returns that same start.
  engine::DateTime next = start.AddYears(curtime.Year() - start.Year());
  if (next < curtime) next = next.AddYears(1);
  return next;
}

engine::TimeSpan EventTimeTriggerData::DeltaStartTime(engine::DateTime curtime) {
  // During a running window this counts to the following start, not to zero: 25/12/2024 against a
  // start at the same hour on 20 December gives 360 days.
  const engine::TimeSpan delta = GetNextStartTime(curtime) - curtime;
  return delta < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : delta;
}

engine::DateTime EventTimeTriggerData::GetEndTime(engine::DateTime curtime) {
  if (Readable()) {
    const int32_t n = curtime.Year() - mStartDateTime.Year();
    // The older occurrence comes first, so if a long window overlaps its own repeat, the end that
    // comes sooner is returned.
    for (int32_t k : {n - 1, n}) {
      auto start = mStartDateTime.TryAddYears(k);
      auto end = mEndDateTime.TryAddYears(k);
      if (start && end && *start <= curtime && curtime <= *end) return *end;
    }
  }
  const engine::DateTime end = EndDateTime();
  // This end may already be over: 05/01/2021 asked for on 01/03/2024 gives 05/01/2024.
  return end.AddYears(curtime.Year() - end.Year());
}

// EventData -----------------------------------------------------------------------------------

int32_t EventData::GetLevelTarget(int32_t level) {
  // Bad parts are replaced and not skipped, because the position is the level number: in "4#x#6"
  // level 1 gets 5 and level 2 still gets 6.
  if (!mLevelTarget) mLevelTarget = ParseIntListCell(mLevelCountStr, 5, /*skipBad=*/false);
  if (level < 0 || static_cast<size_t>(level) >= mLevelTarget->size()) return 5;
  return (*mLevelTarget)[static_cast<size_t>(level)];
}

engine::Color EventData::GetDecColor() {
  if (!mdeccolorList) mdeccolorList = ParseColorCell(mDecColor);
  return *mdeccolorList;
}

std::string EventData::popName() const {
  // Uses the stored start text and not the shifted date, so the name stays the same every year.
  return engine::Format("{0}_{1}", ID.view(), curTime ? curTime->StartTime.str() : std::string());
}

std::string EventData::GetRewardID(int32_t index) {
  if (!mRewardIDs) mRewardIDs = SplitListCell(mRewards);
  if (index < 0 || static_cast<size_t>(index) >= mRewardIDs->size()) return {};
  return (*mRewardIDs)[static_cast<size_t>(index)];
}

// Levels of the modes -------------------------------------------------------------------------

std::string EventLevelData::SceneOtherAsset() const { return ExtraScene(mSceneOtherAsset); }

const std::vector<std::string>& EventLevelData::GetAssetNames() {
  // Once filled the list holds at least four names, so an empty one can only mean it was not built
  // yet.
  if (assetnames.empty()) {
    assetnames = {FindDataAsset(), FindItemsAsset(), MapAsset(), SceneAsset()};
    if (!mSceneOtherAsset.empty()) assetnames.push_back(SceneOtherAsset());
  }
  return assetnames;
}

std::string DailyLevelData::SceneOtherAsset() const { return ExtraScene(mSceneOtherAsset); }

PicRect DailyLevelData::GetTopPicRect() {
  if (!mTopPicSize) mTopPicSize = ParseRectCell(mTopPicRect, "DailyLevelData " + ID);
  return *mTopPicSize;
}

std::vector<std::string> DailyLevelData::GetAssetNames() const {
  std::vector<std::string> names{FindDataAsset(), FindItemsAsset(), MapAsset(), SceneAsset()};
  if (!mSceneOtherAsset.empty()) names.push_back(SceneOtherAsset());
  AddPictureWhenNotLoaded(names, MapPic());
  return names;
}

std::string ChallengeData::SceneOtherAsset() const { return ExtraScene(mSceneOtherAsset); }

std::vector<std::string> ChallengeData::GetAssetNames() const {
  std::vector<std::string> names{FindDataAsset(), FindItemsAsset(), MapAsset(), SceneAsset()};
  if (!mSceneOtherAsset.empty()) names.push_back(SceneOtherAsset());
  AddPictureWhenNotLoaded(names, MapPic());
  return names;
}

std::vector<std::string>& ChallengeTypeData::GetAssetNames() {
  // The same vector is reused: without clearing, names would pile up, and a reference from an
  // earlier call sees the new contents.
  assetnames.clear();
  AddPictureWhenNotLoaded(assetnames, MapPic());
  AddPictureWhenNotLoaded(assetnames, TitleIcon());
  AddPictureWhenNotLoaded(assetnames, Topbg());
  return assetnames;
}

std::string MissingData::GetRewardID(int32_t index) {
  if (!mRewardIDs) mRewardIDs = SplitListCell(mRewards);
  // front() on an empty vector is undefined, so this check must precede the fallback, which also
  // serves negative indexes.
  if (mRewardIDs->empty()) return {};
  if (index < 0 || static_cast<size_t>(index) >= mRewardIDs->size()) return mRewardIDs->front();
  return (*mRewardIDs)[static_cast<size_t>(index)];
}

std::string LimitMissionData::SceneOtherAsset() const { return ExtraScene(mSceneOtherAsset); }

std::string LimitMissionData::GetPopPicAsset() const {
  return RowPictureCache::IsHaveTexture(PopPic()) ? std::string() : PopPic();
}

std::vector<std::string> LimitMissionData::GetAssetNames() const {
  std::vector<std::string> names{FindDataAsset()};
  AddPictureWhenNotLoaded(names, PopPic());
  names.push_back(FindItemsAsset());
  names.push_back(MapAsset());
  names.push_back(SceneAsset());
  if (!mSceneOtherAsset.empty()) names.push_back(SceneOtherAsset());
  return names;
}

}  // namespace game
