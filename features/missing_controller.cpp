/*
 * Runs a chain of lost-item quests on one saved record: finds are counted up to the row's
 * threshold, the row's item set is loaded, one of its items is assigned to a level, and finding it
 * advances the day's count and in time the row. OnAddDeltaNum and StartLevel both go through
 * StartLoading, whose routine waits for the set and then calls LoseItem, which has InitInfo settle
 * the name and level. The flag isShowMissing steers this: at 1 finds are not counted, and only
 * then do StartLevel and OnFindItem act on the quest. PreLoadSaveProgressData has to come first,
 * since it sets up the record and row that the other steps test for.
 */
#include "features/missing_controller.h"

#include <algorithm>
#include <set>
#include <utility>

#include "content/bundles/asset_bundle_info.h"
#include "content/resources_manager.h"
#include "engine/core/routine.h"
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

// Resumes the stored day only when its end is still ahead and its row still exists. Otherwise
// control falls through to RefreshInfo, which makes a record or turns the day.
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
      // With a cap of 3, a stored count of 2 returns here because finds can go on. A count of 3
      // starts the countdown to NextTime.
      if (curSaveData->curFinishedCount < curMissingData->mDayMax) return;
      // Set before the routine starts, because WaitForNextDay loops on this flag and would end at
      // once without it.
      IsWaiting = true;
      remainingtime = NextTime - now;
      StartRoutine(WaitForNextDay());
      return;
    }
  }
  RefreshInfo();
}

// An empty table returns before anything is touched, so the stored record is neither changed nor
// saved.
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
    // Kept for the comparison below: the loaded item set is given up only when the chain had to
    // start over, and stays in use across an ordinary day turn.
    const std::string before = save.curid;
    curMissingData = save.curid.empty() ? nullptr : DataManager::GetMissingDataById(save.curid);
    if (!curMissingData) {
      // An empty id, or one a table update removed: the chain starts over.
      save.curid = rows.front()->ID;
      curMissingData = rows.front();
    }
    if (save.curid != before) IsLoadedRes = false;
    // InitInfo picks the name by curFinishedCount, which is reset to 0 below, so the list has to
    // turn with it. With names A, B, C, D and a count of 2, the lost item is C; the list becomes
    // C, D, A, B and index 0 still gives C.
    const int32_t n = static_cast<int32_t>(save.itemNames.size());
    if (save.isShowMissing == 1 && save.isInit == 1 && n > 0) {
      // The pending item becomes the first name.
      int32_t shift = save.curFinishedCount % n;
      if (shift < 0) shift += n;
      std::rotate(save.itemNames.begin(), save.itemNames.begin() + shift, save.itemNames.end());
    } else {
      save.isInit = 0;
      // Only this branch restarts the count toward the next row. With an item still lost, the
      // finds already made on the row carry over into the new day.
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

// Clamped at zero, so a turn that has already passed never shows as negative time.
engine::TimeSpan MissingController::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine MissingController::WaitForNextDay() {
  while (IsWaiting) {
    co_await engine::WaitForSeconds(1.0f);
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      // The extra second puts the clock past the turn before RefreshInfo asks for the next one.
      co_await engine::WaitForSeconds(1.0f);
      IsWaiting = false;
      RefreshInfo();
    }
  }
}

// ---- finds and the quest's steps ----

void MissingController::OnAddDeltaNum(int32_t count) {
  if (!curSaveData || !curMissingData || IsLoadingRes) return;
  game::SaveMissingData& save = *curSaveData;
  if (save.isShowMissing == 1 || UserInfor::Level() < curMissingData->mStartlevel) return;
  // With mDeltaNum 10, the tenth find starts loading. If LoseItem then finds no level in play, the
  // count stays at 10 and the next find, at 11, tries again.
  save.curDeltaNum += count;
  SaveMissingData();
  // Finds keep counting while nothing can start; only a day turn or a find resets them.
  if (save.curDeltaNum >= curMissingData->mDeltaNum &&
      save.curFinishedCount < curMissingData->mDayMax)
    StartLoading();
}

// Skips the find count, since the item is already lost. InitInfo then keeps its level, and
// LoseItem places it if that level is the one in play.
void MissingController::StartLevel() {
  if (!curSaveData || IsLoadingRes || curSaveData->isShowMissing != 1) return;
  StartLoading();
}

// The flag is raised before the routine runs, so finds and level starts arriving meanwhile cannot
// start a second one that would call LoseItem again.
void MissingController::StartLoading() {
  if (loadingRoutine_) return;
  loadingRoutine_ = true;
  StartRoutine(LoadingItem());
}

void MissingController::LoadingRes() {
  if (IsLoadedRes) {
    IsLoadingRes = false;
    return;
  }
  // The item list was read from this object, so both are dropped together before another set is
  // requested.
  if (engine::GameObject* old = AllItemsObj.Get()) engine::Destroy(old);
  AllItemsObj.Reset();
  AllItemsInfo.reset();
  IsLoadingRes = true;
  if (IsLocalLoad || !curMissingData) return;
  // The answer can arrive long after this call has returned, so it tests the Ref before use and
  // does not rely on a plain this.
  engine::Ref<MissingController> self(this);
  auto answer = [self](bool loaded, engine::GameObject* root) {
    if (self) self->OnItemSetLoaded(loaded, root);
  };
  const std::string asset = curMissingData->FindItemsAsset();
  if (Links->LoadItemSet) {
    Links->LoadItemSet(asset, answer);
    return;
  }
  ResourcesManager* resources = ResourcesManager::Instance();
  if (!resources) {
    // Without a manager this counts as a failed load and leads to the same retry after a second.
    answer(false, nullptr);
    return;
  }
  resources->LoadAssetAsyncAndDownload(
      asset, true, [answer](std::shared_ptr<AssetBundleInfo> bundle) {
        answer(bundle != nullptr, bundle ? bundle->Instantiate(false) : nullptr);
      });
}

void MissingController::OnItemSetLoaded(bool loaded, engine::GameObject* root) {
  // IsLoadingRes stays true through the retries, so LoadingItem keeps waiting and finds are not
  // counted until the set arrives.
  if (!loaded) {
    // Not there yet (no network, a failed download): asked again each second.
    Tools::StartDelayShow(this, 1.0f, [this] { LoadingRes(); });
    return;
  }
  if (root) root->SetParent(gameObject(), false);
  AllItemsObj = root;
  if (root && Links->ReadItemSet) AllItemsInfo = Links->ReadItemSet(root);
  if (!AllItemsInfo)
    PVLog::LogError("Missing item set has no item list: " +
                    (curMissingData ? curMissingData->FindItemsAsset() : std::string()));
  // A set that arrived but could not be read ends the wait without counting as loaded. LoseItem
  // then returns early, and the next StartLoading requests the set again.
  IsLoadedRes = AllItemsInfo.has_value();
  IsLoadingRes = false;
}

// When the set is already there, LoadingRes clears IsLoadingRes and the wait is over at once. The
// routine flag is released before LoseItem, so a later find can start a new attempt even if
// LoseItem returns early.
engine::Routine MissingController::LoadingItem() {
  LoadingRes();
  co_await engine::WaitUntil([this] { return !IsLoadingRes; });
  loadingRoutine_ = false;
  LoseItem();
}

void MissingController::LoseItem() {
  if (!curSaveData || !AllItemsInfo) return;
  const int32_t level = Links->PlayingLevel ? Links->PlayingLevel() : 0;
  if (level <= 0) return;  // the next find or level start tries again

  std::vector<std::string> names;
  // The record stores item names, so this leads from the chosen name back to its template. Of two
  // items with the same name the first is kept and the other is logged and skipped.
  std::map<std::string, engine::GameObject*> byName;
  for (const auto& ref : AllItemsInfo->ItemsList) {
    engine::GameObject* item = ref.Get();
    if (!item) continue;
    if (!byName.emplace(item->name(), item).second) {
      PVLog::LogError("Same Item Name:" + item->name());
      continue;
    }
    names.push_back(item->name());
  }
  if (names.empty()) {
    PVLog::LogError("Missing item set has no items: " + curMissingData->FindItemsAsset());
    return;
  }
  InitInfo(names, level);

  game::SaveMissingData& save = *curSaveData;
  // InitInfo has just settled curInLevel, possibly on a level other than the one in play. Placing
  // is for the level in play only.
  if (save.curInLevel == level) {
    engine::GameObject* item = byName[save.curItemName];
    if (Links->PlaceItem) {
      if (save.curPeoIndexPos == -1)
        SetPeoPos(Links->PlaceItem(item, -1));
      else
        Links->PlaceItem(item, save.curPeoIndexPos);
    }
  } else {
    SetPeoPos(-2);
  }
  // Kept in the field because OnFindItem and OnClickMissBtn show the same picture later.
  CurSp = GetItemSprite(save.curItemName);
  if (Links->ShowButton) Links->ShowButton();
  // While the match popup exists ShowPop stays 1, so the quest popup is still due the next time
  // LoseItem runs. Otherwise it is cleared and saved, and the popup does not open by itself again
  // for this item.
  const bool matchPop = Links->MatchPopExists && Links->MatchPopExists();
  if (!matchPop && save.ShowPop == 1) {
    if (Links->ShowPanel)
      Links->ShowPanel(CurSp, save, curMissingData, save.curItemName, false, nullptr);
    save.ShowPop = 0;
    SaveMissingData();
  }
}

// Names and level are settled separately: isInit tells whether the shuffled list can be kept, and
// isShowMissing whether a level must be chosen. For an item already lost the level and spot stay
// as stored.
void MissingController::InitInfo(const std::vector<std::string>& itemNameList, int32_t curlevel) {
  if (!curSaveData || itemNameList.empty()) return;
  game::SaveMissingData& save = *curSaveData;
  if (save.isInit == 1) {
    // Names kept from another row's set after a chain move: that set is gone, draw anew.
    const std::set<std::string> present(itemNameList.begin(), itemNameList.end());
    // One absent name is enough for a new draw: stored A, B, C against a set of A, B, D fails on
    // C. A set that only gained items keeps the stored list, without the additions.
    for (const std::string& name : save.itemNames)
      if (!present.contains(name)) {
        save.isInit = 0;
        break;
      }
    if (save.itemNames.empty()) save.isInit = 0;
  }
  if (save.isInit == 0) {
    save.itemNames = itemNameList;
    // Shuffled once per draw and then saved, so successive finds walk through the list without
    // repeating an item until it wraps.
    Tools::Shuffle(save.itemNames);
    save.isInit = 1;
  }
  if (save.isShowMissing == 0) {
    // A new quest avoids the level of the last one. If that was level 12 and 12 is being played,
    // another reached level is taken; if 15 is being played, the item goes to 15.
    save.curInLevel = curlevel == save.curInLevel ? OtherLevel(curlevel) : curlevel;
    save.curPeoIndexPos = -2;
  }
  // A set smaller than the daily cap wraps.
  const auto n = static_cast<int32_t>(save.itemNames.size());
  // With 3 names, a count of 4 gives index 1 and a count of -1 gives index 2.
  const int32_t index = ((save.curFinishedCount % n) + n) % n;
  save.curItemName = save.itemNames[static_cast<size_t>(index)];
  save.isShowMissing = 1;
  SaveMissingData();
}

// Shuffling and taking the front makes a random pick. Without the ReachedLevels link the list
// stays empty and curlevel is returned.
int32_t MissingController::OtherLevel(int32_t curlevel) const {
  std::vector<int32_t> others;
  if (Links->ReachedLevels)
    for (int32_t id : Links->ReachedLevels())
      if (id != curlevel) others.push_back(id);
  if (others.empty()) return curlevel;  // one reached level: the quest stays on it
  Tools::Shuffle(others);
  return others.front();
}

void MissingController::SetPeoPos(int32_t PosIndex) {
  if (!curSaveData) return;
  curSaveData->curPeoIndexPos = PosIndex;
  SaveMissingData();
}

// The callback goes to the popup or is run here, so the caller is answered even when no popup can
// open.
void MissingController::OnFindItem(const std::string& itemname, std::function<void()> oncomplete) {
  if (!curSaveData || curSaveData->isShowMissing != 1 || !curMissingData) {
    if (oncomplete) oncomplete();
    return;
  }
  (void)itemname;  // the quest's own name is the one found
  game::SaveMissingData& save = *curSaveData;
  // The popup picks its reward by the day's count before this find.
  if (Links->ShowPanel)
    Links->ShowPanel(CurSp, save, curMissingData, save.curItemName, true, std::move(oncomplete));
  else if (oncomplete)
    oncomplete();
  // curFinishedCount is the day's count, curMaxFinishedCount the row's. With mDayMax 3, two finds
  // and a third item still lost at the day turn, they become 0 and 2; finding that item makes them
  // 1 and 3, and the chain moves on.
  save.curFinishedCount += 1;
  save.curMaxFinishedCount += 1;
  save.isShowMissing = 0;
  save.curDeltaNum = 0;
  save.ShowPop = 1;
  if (save.curMaxFinishedCount >= curMissingData->mDayMax) {
    // Reset whether or not a next row exists, so a chain that stays on its last row counts toward
    // mDayMax afresh. The old itemNames are kept here; InitInfo compares them with the new set
    // once it has loaded.
    save.curMaxFinishedCount = 0;
    auto next = curMissingData->NextID.empty()
                    ? nullptr
                    : DataManager::GetMissingDataById(curMissingData->NextID);
    if (next) {
      save.curid = next->ID;
      curMissingData = next;
      IsLoadedRes = false;  // the next lost item comes from the new row's set
    } else {
      PVLog::LogWarning("Missing quest chain ends at row " + curMissingData->ID +
                        (curMissingData->NextID.empty()
                             ? std::string()
                             : " (no row " + curMissingData->NextID + ")") +
                        "; it stays there");
    }
  }
  SaveMissingData();
}

void MissingController::OnClickMissBtn() {
  if (!curSaveData || !curMissingData) return;
  // Opening the popup by hand uses up the automatic one, so LoseItem does not show it again for
  // the same item.
  if (curSaveData->ShowPop == 1) {
    curSaveData->ShowPop = 0;
    SaveMissingData();
  }
  if (Links->ShowPanel)
    Links->ShowPanel(CurSp, *curSaveData, curMissingData, curSaveData->curItemName, false, nullptr);
}

// Gives null while no set is loaded, and also when the set came without a GetSprite function,
// which would throw if called empty.
engine::SpritePtr MissingController::GetItemSprite(const std::string& itemname) const {
  return AllItemsInfo && AllItemsInfo->GetSprite ? AllItemsInfo->GetSprite(itemname) : nullptr;
}

}  // namespace game
