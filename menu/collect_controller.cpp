/*
 * Keeps the state of the collection: which items and cats were found, how far the reward boxes
 * have come, and the album's pictures. Awake groups the collectibles, then PreLoadSaveProgressData
 * restores the saved state. Each new item or cat goes through CountNewEntry, which raises one
 * shared count, saves, and checks whether the current box is due. Claiming moves along the boxes
 * by their NextID without lowering the count. The extra atlases load separately, in an
 * asynchronous chain guarded by isloading.
 */
#include "menu/collect_controller.h"

#include <set>

#include "content/bundles/asset_bundle_info.h"
#include "content/resources_manager.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"

namespace game {

namespace {

using K = PrefsConstantVar;

PlayerprefsManager& Prefs() { return *PlayerprefsManager::Instance(); }

// While no callback is set the request is dropped, not queued; NeedClaimBox still holds the answer
// for whoever needs it later.
void ShowRedPoint(bool show) {
  if (CollectController::UpdateCollectRedPoint) {
    (*CollectController::UpdateCollectRedPoint)(show);
    return;
  }
  static engine::Resettable<bool> reported = false;
  if (!reported) {
    reported = true;
    PVLog::LogWarning("CollectController: no collection button for the red dot yet");
  }
}

}  // namespace

void CollectController::Awake() {
  SingletonScene<CollectController>::Awake();
  // Must be filled before PreLoadSaveProgressData, whose ID check walks these lists.
  AllCollectData = {};
  for (const auto& item : DataManager::GetItemDataList()) {
    if (item && item->getItemType() == ItemType::CollectItem) {
      AllCollectData[item->mCollectType].push_back(item);
    }
  }
  isloading = 0;
}

// ---- launch ----

void CollectController::PreLoadSaveProgressData() {
  auto& prefs = Prefs();
  NeedClaimBox = false;
  SaveCollectDic = {};
  CollectBoxList = DataManager::GetCollectBoxDataList();
  // Later loops over the boxes use each row without a null check, so empty rows have to go here.
  std::erase(CollectBoxList, nullptr);

  std::string savedId = prefs.GetValueString(K::CollectBoxDataID, "");
  curBoxData = nullptr;
  if (savedId.empty()) {
    if (!CollectBoxList.empty()) {
      curBoxData = CollectBoxList.front();
      prefs.SetValueString(K::CollectBoxDataID, curBoxData->ID, false);
    }
  } else {
    curBoxData = FindBox(savedId);
    if (!curBoxData) {
      // The box table changed under a saved chain: place the player by the count.
      int32_t count = prefs.GetValueInt(K::CollectBoxSliderNum, 0);
      // The start is excluded and the target included: a box from 10 to 20 takes counts 11 to 20.
      // A count of 20 stays with that box because reaching the target makes it due, not paid.
      for (const auto& box : CollectBoxList) {
        if (box->mStart < count && count <= box->mTarget) {
          curBoxData = box;
          break;
        }
      }
      if (curBoxData) {
        prefs.SetValueString(K::CollectBoxDataID, curBoxData->ID, false);
        prefs.SetValueBool(K::CollectBoxComplete, false, false);
      } else if (!CollectBoxList.empty()) {
        // This fallback is not stored, so the search runs again at the next launch unless a claim
        // stores a new ID first.
        curBoxData = CollectBoxList.back();
      }
    }
  }

  curSliderNum = prefs.GetValueInt(K::CollectBoxSliderNum, 0);
  // Read only after the repair above, which may just have reset this flag in the store.
  IsCompleteBox = prefs.GetValueBool(K::CollectBoxComplete, false);

  // Boxes added after the player finished the chain reopen it.
  if (IsCompleteBox && curBoxData && curSliderNum >= curBoxData->mTarget &&
      !curBoxData->NextID.empty()) {
    // One step is enough: if the count already covers the new box too, CheckCanClaimBox makes it
    // due, and each claim then leads to the next.
    if (auto next = FindBox(curBoxData->NextID)) {
      curBoxData = next;
      prefs.SetValueString(K::CollectBoxDataID, curBoxData->ID, false);
      IsCompleteBox = false;
      prefs.SetValueBool(K::CollectBoxComplete, false, false);
    }
  }

  if (auto read =
          saveFile.Load<CollectSaveData>("read save collect info", "Collect info Read File Error:"))
    SaveCollectDic = std::move(*read);

  // Fills CatCollectList, which WarnSharedIds searches through FindCat, so it has to run first.
  InitCatInfo();
  WarnSharedIds();
  CheckCanClaimBox();
}

void CollectController::InitCatInfo() {
  curCatCollectData = nullptr;
  const auto* cats = DataManager::GetCatCollectDataList();
  CatCollectList = cats ? *cats : RowList<CatCollectData>{};
  std::erase(CatCollectList, nullptr);
  if (CatCollectList.empty()) return;
  int32_t level = UserInfor::CatLevel();
  for (const auto& cat : CatCollectList) {
    // The target level is excluded: a cat from 10 to 20 is current at levels 10 to 19, and at 20
    // the search moves on to a cat starting there.
    if (cat->mStartLevel <= level && level < cat->mTargetLevel) {
      curCatCollectData = cat;
      return;
    }
  }
}

void CollectController::WarnSharedIds() const {
  for (const auto& [type, items] : AllCollectData) {
    for (const auto& item : items) {
      if (FindCat(item->ID))
        PVLog::LogError("Collect: item " + item->ID +
                        " has the ID of a cat; the two share one collect state");
    }
  }
}

// ---- finds and cats ----

void CollectController::CountNewEntry(const std::string& id) {
  // Callers must first check that the ID has no state. A repeated call would turn a seen entry (2)
  // back to new (1) and count it twice.
  SaveCollectDic.insert_or_assign(id, 1);
  ++curSliderNum;
  Prefs().SetValueInt(K::CollectBoxSliderNum, curSliderNum, false);
  SaveData();
  CheckCanClaimBox();
}

std::shared_ptr<CollectBoxData> CollectController::OnCollect(const ItemData* newitem) {
  // A collectible found a second time, in any level, changes nothing.
  if (!newitem || newitem->getItemType() != ItemType::CollectItem ||
      SaveCollectDic.contains(newitem->ID))
    return nullptr;
  // The count rises by exactly one here, so comparing targets for equality below cannot step over
  // one.
  CountNewEntry(newitem->ID);
  for (const auto& box : CollectBoxList)
    if (box->mTarget == curSliderNum) return box;
  return nullptr;
}

bool CollectController::CheckCollectCat() {
  // The test is for equality, so this has to run when the level reaches the target, not later.
  // With a target of 20 it succeeds at 20; the next cat, with a higher target, then makes a second
  // call at 20 return false.
  if (!curCatCollectData || UserInfor::CatLevel() != curCatCollectData->mTargetLevel) return false;
  // A cat already recorded is not counted again, but the next cat still comes.
  if (!SaveCollectDic.contains(curCatCollectData->ID)) CountNewEntry(curCatCollectData->ID);
  curCatCollectData =
      curCatCollectData->NextID.empty() ? nullptr : FindCat(curCatCollectData->NextID);
  return true;
}

std::shared_ptr<CatCollectData> CollectController::GetLevelCatData(const CatLevelData& curdata) {
  // Refreshes the shared CatCollectList, which FindCat and IsHaveNewByType also read. The row's ID
  // is compared as a cat level, with the same bounds as in InitCatInfo.
  const auto* cats = DataManager::GetCatCollectDataList();
  CatCollectList = cats ? *cats : RowList<CatCollectData>{};
  std::erase(CatCollectList, nullptr);
  for (const auto& cat : CatCollectList) {
    if (cat->mStartLevel <= curdata.ID && curdata.ID < cat->mTargetLevel) return cat;
  }
  return nullptr;
}

// ---- the box chain ----

void CollectController::CheckCanClaimBox() {
  // No current box is a complete chain.
  NeedClaimBox = !IsCompleteBox && curBoxData && curSliderNum >= curBoxData->mTarget;
  ShowRedPoint(NeedClaimBox);
}

void CollectController::ClaimBox() {
  if (!curBoxData) {
    PVLog::LogError("Collect: a box was claimed without a box chain");
    CheckCanClaimBox();
    return;
  }
  // Targets are compared with the running total, which a claim leaves alone. With targets 10 and
  // 20 and a count of 23, claiming the first box makes the second due at once.
  std::shared_ptr<CollectBoxData> next =
      curBoxData->NextID.empty() ? nullptr : FindBox(curBoxData->NextID);
  if (!next) {
    // The last box, or one whose follower the table lacks: the chain is complete. It reopens
    // at a later launch when the follower appears.
    if (!curBoxData->NextID.empty())
      PVLog::LogError("Collect: box " + curBoxData->ID + " names a missing next box " +
                      curBoxData->NextID + "; the chain ends here");
    // curBoxData stays on this last box, because the launch code follows its NextID to reopen the
    // chain.
    IsCompleteBox = true;
    Prefs().SetValueBool(K::CollectBoxComplete, true, false);
  } else {
    curBoxData = next;
    Prefs().SetValueString(K::CollectBoxDataID, curBoxData->ID, false);
  }
  CheckCanClaimBox();
}

bool CollectController::PayAndClaimBox(const std::function<void(const CollectBoxData&)>& pay) {
  CheckCanClaimBox();
  if (!NeedClaimBox) return false;
  // Holds its own reference, so the row outlives the callback even if that changes curBoxData.
  // ClaimBox comes after the payment because it moves curBoxData on.
  std::shared_ptr<CollectBoxData> box = curBoxData;
  if (pay) pay(*box);
  ClaimBox();
  return true;
}

// ---- album lists and seen marks ----

const RowList<ItemData>& CollectController::GetItemsByType(int32_t type) {
  // The result is returned by reference, so a type without items needs an empty list that lasts.
  static const RowList<ItemData> none;
  const RowList<ItemData>* items = AllCollectData.get(type);
  return items ? *items : none;
}

int32_t CollectController::GetItemState(const std::string& id) const {
  const int32_t* state = SaveCollectDic.get(id);
  return state ? *state : 0;
}

bool CollectController::ReadItemState(const std::string& id) {
  int32_t* state = SaveCollectDic.get(id);
  if (!state || *state != 1) return false;
  *state = 2;
  return true;
}

void CollectController::ReadSingleItem(const std::string& id) {
  if (ReadItemState(id)) SaveData();
}

void CollectController::ReadAllItems(const std::vector<std::string>& readlist) {
  bool changed = false;
  // ReadItemState must stay on the left: after the first change, the other order would
  // short-circuit and leave the remaining entries unread.
  for (const std::string& id : readlist) changed = ReadItemState(id) || changed;
  if (changed) SaveData();
}

bool CollectController::IsShowNew(const ItemData& item) const { return GetItemState(item.ID) == 1; }

bool CollectController::IsHaveNewByType(int32_t type) const {
  // A type with an item list is decided by that list alone; the cats are consulted only when the
  // Cat type has none.
  if (const RowList<ItemData>* items = AllCollectData.get(type)) {
    for (const auto& item : *items)
      if (IsShowNew(*item)) return true;
    return false;
  }
  if (type != static_cast<int32_t>(CollectType::Cat)) return false;
  for (const auto& cat : CatCollectList)
    if (GetItemState(cat->ID) == 1) return true;
  return false;
}

// ---- pictures ----

engine::SpritePtr CollectController::GetSprite(const std::string& spname) {
  if (const engine::SpritePtr* cached = SpriteDic.get(spname)) return *cached;
  engine::SpritePtr sprite = CollectAtlas ? CollectAtlas->GetSprite(spname) : nullptr;
  if (!sprite) sprite = GetDownloadSprite(spname);
  if (sprite) SpriteDic.insert_or_assign(spname, sprite);
  return sprite;
}

engine::SpritePtr CollectController::GetDownloadSprite(const std::string& spriteName) const {
  for (const auto& [name, atlas] : downloadedAtlasDic) {
    if (!atlas) continue;
    if (engine::SpritePtr sprite = atlas->GetSprite(spriteName)) return sprite;
  }
  return nullptr;
}

void CollectController::LoadDownLoadAtlas(std::function<void(bool)> onComplete) {
  // Also blocks a second request while a failed download waits for its retry, since isloading
  // stays 1 until loading gets further.
  if (isloading != 0) return;
  isloading = 1;
  downloadedAtlasDic = {};
  std::vector<std::string> names;
  RowList<SpriteAtlasData> rows;
  for (const auto& row : DataManager::GetSpriteAtlasDataList()) {
    if (row && row->DownloadFlag == 1 && row->Flag == 1) {
      names.push_back(row->GetDownloadFileName());
      rows.push_back(row);
    }
  }
  // With nothing flagged for download, the work counts as finished and successful.
  if (rows.empty()) {
    isloading = 2;
    if (onComplete) onComplete(true);
    return;
  }
  AskDownload(std::move(names), std::move(rows), std::move(onComplete));
}

void CollectController::AskDownload(std::vector<std::string> names, RowList<SpriteAtlasData> rows,
                                    std::function<void(bool)> onComplete) {
  // The answer or the retry may come after the controller is gone, so both callbacks test this
  // reference before using it.
  engine::Ref<CollectController> self(this);
  ResourcesManager::Instance()->CheckDownloadBundles(
      names, false, [self, names, rows, onComplete](bool ok) {
        if (!self) return;
        if (ok) {
          self->StopAllRoutines();  // a retry still waiting
          self->StartRoutine(self->LoadAtlases(rows, onComplete));
          return;
        }
        // onComplete can therefore run several times: once with false per failed attempt, then
        // with true after the atlases have been loaded.
        if (onComplete) onComplete(false);
        Tools::StartDelayShow(self.Get(), engine::Random::Range(1.0f, 1.5f),
                              [self, names, rows, onComplete] {
                                if (self) self->AskDownload(names, rows, onComplete);
                              });
      });
}

// Loads one atlas at a time, using isloading as the signal that the current request has answered.
// The rows are taken by value, so the coroutine itself keeps them across its waits.
engine::Routine CollectController::LoadAtlases(RowList<SpriteAtlasData> rows,
                                               std::function<void(bool)> onComplete) {
  CollectController* self = this;
  auto loaded = [self] { return self->isloading == 2; };
  for (const auto& row : rows) {
    // Set before the request, so that an answer arriving at once is not overwritten and the wait
    // below can end.
    isloading = 1;
    engine::Ref<CollectController> owner(this);
    const std::string atlasName = row->AtlasName;
    ResourcesManager::Instance()->LoadSubAssetAsync(
        row->GetDownloadFileName(), [owner, atlasName](std::shared_ptr<AssetBundleInfo> info) {
          if (!owner) return;
          if (info) {
            if (auto atlas = info->Require<engine::SpriteAtlas>(owner.Get()))
              owner->downloadedAtlasDic.insert_or_assign(atlasName, atlas);
            else
              PVLog::LogError("Collect: " + atlasName + " is not an atlas");
          }
          // Set on failure too; otherwise one missing atlas would stall the loop. Such an atlas is
          // simply left out of the map.
          owner->isloading = 2;
        });
    co_await engine::WaitUntil(loaded);
  }
  if (onComplete) onComplete(true);
}

// ---- the save ----

void CollectController::SaveData() {
  // An empty map, such as the one left when the file could not be read, does not overwrite what is
  // on disk.
  if (SaveCollectDic.empty()) return;
  saveFile.Write(MessageParser::ParseToString(SaveCollectDic),
                 "-->:Save Collect Json InfoS Error:");
}

std::shared_ptr<CollectBoxData> CollectController::FindBox(const std::string& id) const {
  for (const auto& box : CollectBoxList) {
    if (box->ID == id) return box;
  }
  return nullptr;
}

std::shared_ptr<CatCollectData> CollectController::FindCat(const std::string& id) const {
  // Searches the list as last filled by InitCatInfo or GetLevelCatData; both drop null rows, which
  // this loop relies on.
  for (const auto& cat : CatCollectList) {
    if (cat->ID == id) return cat;
  }
  return nullptr;
}

}  // namespace game
