#include "menu/collect_controller.h"

#include <exception>

#include "engine/data/files.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/saved_record.h"
#include "foundation/user_infor.h"

namespace game {

namespace {
const char* const kCacheFolder = "LevelCacheData/Collect";
}

void CollectController::Awake() {
  SingletonScene<CollectController>::Awake();
  AllCollectData = {};
  for (const auto& item : DataManager::GetItemDataList()) {
    if (item && item->getItemType() == ItemType::CollectItem) {
      AllCollectData[item->mCollectType].push_back(item);
    }
  }
  isloading = 0;
}

void CollectController::PreLoadSaveProgressData() {
  auto& prefs = *PlayerprefsManager::Instance();
  NeedClaimBox = false;
  SaveCollectDic = {};
  CollectBoxList = DataManager::GetCollectBoxDataList();

  std::string savedId = prefs.GetValueString(PrefsConstantVar::CollectBoxDataID, "");
  curBoxData = nullptr;
  if (savedId.empty()) {
    if (!CollectBoxList.empty()) {
      curBoxData = CollectBoxList.front();
      prefs.SetValueString(PrefsConstantVar::CollectBoxDataID, curBoxData->ID, false);
    }
  } else {
    curBoxData = FindBox(savedId);
    if (!curBoxData) {
      // The box table changed under a saved chain: place the player by the count.
      int32_t count = prefs.GetValueInt(PrefsConstantVar::CollectBoxSliderNum, 0);
      for (const auto& box : CollectBoxList) {
        if (box && box->mStart < count && count <= box->mTarget) {
          curBoxData = box;
          break;
        }
      }
      if (curBoxData) {
        prefs.SetValueString(PrefsConstantVar::CollectBoxDataID, curBoxData->ID, false);
        prefs.SetValueBool(PrefsConstantVar::CollectBoxComplete, false, false);
      } else if (!CollectBoxList.empty()) {
        curBoxData = CollectBoxList.back();
      }
    }
  }

  curSliderNum = prefs.GetValueInt(PrefsConstantVar::CollectBoxSliderNum, 0);
  IsCompleteBox = prefs.GetValueBool(PrefsConstantVar::CollectBoxComplete, false);

  // Boxes added after the player finished the chain reopen it.
  if (IsCompleteBox && curBoxData && curSliderNum >= curBoxData->mTarget &&
      !curBoxData->NextID.empty()) {
    if (auto next = FindBox(curBoxData->NextID)) {
      curBoxData = next;
      prefs.SetValueString(PrefsConstantVar::CollectBoxDataID, curBoxData->ID, false);
      IsCompleteBox = false;
      prefs.SetValueBool(PrefsConstantVar::CollectBoxComplete, false, false);
    }
  }

  if (auto read = SavedRecord::LoadFile<CollectSaveData>(SaveFilePath(), "read save collect info",
                                                         "Collect info Read File Error:"))
    SaveCollectDic = std::move(*read);

  InitCatInfo();
  CheckCanClaimBox();
}

void CollectController::InitCatInfo() {
  curCatCollectData = nullptr;
  const auto* cats = DataManager::GetCatCollectDataList();
  CatCollectList = cats ? *cats : RowList<CatCollectData>{};
  if (CatCollectList.empty()) return;
  int32_t level = UserInfor::CatLevel();
  for (const auto& cat : CatCollectList) {
    if (cat && cat->mStartLevel <= level && level < cat->mTargetLevel) {
      curCatCollectData = cat;
      return;
    }
  }
}

void CollectController::CheckCanClaimBox() {
  NeedClaimBox = !IsCompleteBox && curBoxData && curSliderNum >= curBoxData->mTarget;
}

std::shared_ptr<CollectBoxData> CollectController::OnCollect(const ItemData* newitem) {
  // A collectible found a second time, in any level, changes nothing.
  if (!newitem || newitem->getItemType() != ItemType::CollectItem ||
      SaveCollectDic.contains(newitem->ID))
    return nullptr;
  SaveCollectDic.insert_or_assign(newitem->ID, 1);
  ++curSliderNum;
  PlayerprefsManager::Instance()->SetValueInt(PrefsConstantVar::CollectBoxSliderNum, curSliderNum,
                                              false);
  SaveData();
  CheckCanClaimBox();
  for (const auto& box : CollectBoxList)
    if (box && box->mTarget == curSliderNum) return box;
  return nullptr;
}

void CollectController::SaveData() {
  if (SaveCollectDic.empty()) return;
  std::string path = SaveFilePath();
  if (path.empty() ||
      !engine::Files::WriteAtomic(path, MessageParser::ParseToString(SaveCollectDic))) {
    PVLog::LogError(path + "-->:Save Collect Json InfoS Error:" + "the file could not be written");
  }
}

int32_t CollectController::GetItemState(const std::string& id) const {
  const int32_t* state = SaveCollectDic.get(id);
  return state ? *state : 0;
}

std::string CollectController::CollectCacheDir() {
  if (collectcacheDir.empty()) {
    auto folder = engine::Files::SafeJoin(engine::Files::DataFolder(), kCacheFolder);
    if (folder && engine::Files::MakeFolders(*folder)) collectcacheDir = folder->string();
  }
  return collectcacheDir;
}

std::string CollectController::SaveFilePath() {
  std::string dir = CollectCacheDir();
  if (dir.empty()) return {};
  auto file = engine::Files::SafeJoin(dir, PrefsConstantVar::CollectSaveData);
  return file ? file->string() : std::string{};
}

std::shared_ptr<CollectBoxData> CollectController::FindBox(const std::string& id) const {
  for (const auto& box : CollectBoxList) {
    if (box && box->ID == id) return box;
  }
  return nullptr;
}

}  // namespace game
