#include "foundation/data_manager.h"

#include "engine/core/console.h"
#include "foundation/user_infor.h"

namespace game {

bool DataManager::initFlag = false;

namespace {

template <class K, class T>
using Keyed = KeyedTable<K, T>;
template <class T>
using Grouped = GroupedTable<int32_t, T>;

struct Tables {
  std::function<void(bool)> OnDataFinishCallBack;
  std::function<void()> unloadDataBundle;

  Keyed<std::string, LocalizationData> localizationDataDic;
  Keyed<std::string, LocalizationResources> localizationResourcesDic;
  RowList<LocalizationResources> localizationResourcesList;
  Keyed<int32_t, LevelSortData> mLevelSortDataDic;
  Keyed<int32_t, LevelData> mLevelDataDic;
  RowList<LevelData> mLevelDataList;
  Keyed<int32_t, CatLevelData> mCatLevelDataDic;
  RowList<CatLevelData> mCatLevelDataList;
  Keyed<std::string, CatCollectData> mCatCollectDataDic;
  RowList<CatCollectData> mCatCollectDataList;
  Keyed<int32_t, LevelData> mPremiumLevelDataDic;
  RowList<LevelData> mPremiumLevelDataList;
  Keyed<std::string, ItemData> mItemDataDic;
  RowList<ItemData> ItemDataList;
  Keyed<std::string, EventTimeTriggerData> mEventTimeTriggerDataDic;
  RowList<EventTimeTriggerData> EventTimeTriggerDataList;
  Keyed<std::string, EventData> mEventDataDic;
  Grouped<EventLevelData> mEventLevelDataDic;
  Grouped<DailyBonusData> mDailyBonusDataDic;
  Grouped<ChallengeData> mChallengeDataDic;
  Keyed<std::string, ChallengeTypeData> mChallengeTypeDataDic;
  RowList<ChallengeTypeData> ChallengeTypeDataList;
  Grouped<DailyLevelData> mDailyLevelDataDic;
  Keyed<std::string, CollectBoxData> mCollectBoxDataDic;
  Keyed<std::string, FindBoxData> mFindBoxDataDataDic;
  Grouped<FindBoxData> mFindBoxDataDic;
  Keyed<std::string, EventBoxData> mEventBoxDataDic;
  Grouped<DailyBoxData> mDailyBoxDataDic;
  Keyed<std::string, MissingData> mMissingDataDic;
  RowList<MissingData> MissingDataList;
  Keyed<std::string, MissingRewardData> mMissingRewardDataDic;
  Keyed<std::string, MissionData> mMissionDataDic;
  RowList<MissionData> MissionDataList;
  RowList<SpriteAtlasData> spriteAtlasDataList;
  Grouped<LimitMissionData> mLimitMissionDataDic;
  Keyed<std::string, CatProgressBoxData> mCatProgressBoxDataDataDic;
  RowList<CatProgressBoxData> CatProgressBoxDataList;
  Keyed<std::string, ConfigInfoData> configDataDic;
};

Tables& T() {
  static Tables tables;
  return tables;
}

// An absent table counts as one without rows.
template <class K, class Row>
void Read(Keyed<K, Row>& table, const char* name, const char* key) {
  auto read = DataReader::LoadTable<K, Row>(name, key);
  table = read ? std::move(*read) : Keyed<K, Row>{};
}

template <class Row>
void Read(Grouped<Row>& table, const char* name, const char* key) {
  table = DataReader::LoadTableList<int32_t, Row>(name, key);
}

template <class Table>
void ReloadWhenEmpty(Table& table, const char* name, const char* key) {
  if (table.empty()) Read(table, name, key);
}

template <class K, class Row>
std::shared_ptr<Row> ById(Keyed<K, Row>& table, const char* name, const char* key, const K& id) {
  ReloadWhenEmpty(table, name, key);
  return table.Get(id);
}

template <class Row>
std::shared_ptr<Row> ByText(Keyed<std::string, Row>& table, const char* name, const char* key,
                            const std::string& id) {
  if (id.empty()) return nullptr;
  return ById(table, name, key, id);
}

template <class Row>
const RowList<Row>* ByGroup(Grouped<Row>& table, const char* name, const char* key, int32_t group) {
  ReloadWhenEmpty(table, name, key);
  return table.Get(group);
}

// A kept list rebuilt from its map's rows whenever it is empty.
template <class K, class Row>
const RowList<Row>& Kept(RowList<Row>& list, const Keyed<K, Row>& table) {
  if (list.empty()) list = table.Rows();
  return list;
}

// As Kept, but none while the map has no rows.
template <class K, class Row>
const RowList<Row>* KeptOrNone(RowList<Row>& list, const Keyed<K, Row>& table) {
  if (table.empty()) return nullptr;
  return &Kept(list, table);
}

}  // namespace

// Loading -------------------------------------------------------------------------------------

void DataManager::InitData(std::function<void(bool)> FinisCallBack) {
  if (initFlag) {
    engine::Console::Warning("DataManager.InitData called again: the tables are loaded already");
    if (FinisCallBack) FinisCallBack(true);
    return;
  }
  initFlag = true;
  T().localizationDataDic.clear();
  T().OnDataFinishCallBack = std::move(FinisCallBack);
  LoadData();
}

void DataManager::LoadData() {
  auto& t = T();
  ClearAllList();
  InitLocalizationData();
  InitLocalizationResources();
  Read(t.mLevelSortDataDic, "LevelSortData", "ID");
  Read(t.mLevelDataDic, "LevelData", "ID");
  Read(t.mCatLevelDataDic, "CatLevelData", "ID");
  Read(t.mCatCollectDataDic, "CatCollectData", "ID");
  Read(t.mPremiumLevelDataDic, "PremiumLevelData", "ID");
  Read(t.mItemDataDic, "ItemData", "ID");
  Read(t.mEventTimeTriggerDataDic, "EventTimeTriggerData", "TimeID");
  Read(t.mEventDataDic, "EventData", "ID");
  Read(t.mEventLevelDataDic, "EventLevelData", "Theme");
  Read(t.mDailyBonusDataDic, "DailyBonusData", "Group");
  Read(t.mChallengeDataDic, "ChallengeData", "Group");
  Read(t.mChallengeTypeDataDic, "ChallengeTypeData", "ID");
  Read(t.mDailyLevelDataDic, "DailyLevelData", "mMonth");
  Read(t.mCollectBoxDataDic, "CollectBoxData", "ID");
  Read(t.mFindBoxDataDataDic, "FindBoxData", "ID");
  Read(t.mFindBoxDataDic, "FindBoxData", "Group");
  Read(t.mEventBoxDataDic, "EventBoxData", "ID");
  Read(t.mDailyBoxDataDic, "DailyBoxData", "Group");
  Read(t.mMissingDataDic, "MissingData", "ID");
  Read(t.mMissingRewardDataDic, "MissingRewardData", "ID");
  t.MissingDataList = t.mMissingDataDic.Rows();
  Read(t.mMissionDataDic, "MissionData", "ID");
  InitSpriteAtlasData();
  Read(t.mLimitMissionDataDic, "LimitMissionData", "Group");
  Read(t.mCatProgressBoxDataDataDic, "CatProgressBoxData", "ID");
  InitConfigData();
  if (t.unloadDataBundle) t.unloadDataBundle();
  if (t.OnDataFinishCallBack) t.OnDataFinishCallBack(true);
}

void DataManager::ClearAllList() {
  auto& t = T();
  t.localizationDataDic.clear();
  t.localizationResourcesDic.clear();
  t.localizationResourcesList.clear();
  t.mLevelSortDataDic.clear();
  t.mLevelDataDic.clear();
  t.mLevelDataList.clear();
  t.mCatLevelDataDic.clear();
  t.mCatLevelDataList.clear();
  t.mCatCollectDataDic.clear();
  t.mCatCollectDataList.clear();
  t.mPremiumLevelDataDic.clear();
  t.mPremiumLevelDataList.clear();
  t.mItemDataDic.clear();
  t.ItemDataList.clear();
  t.mEventTimeTriggerDataDic.clear();
  t.EventTimeTriggerDataList.clear();
  t.mEventDataDic.clear();
  t.mEventLevelDataDic.clear();
  t.mDailyBonusDataDic.clear();
  t.mChallengeDataDic.clear();
  t.mChallengeTypeDataDic.clear();
  t.ChallengeTypeDataList.clear();
  t.mDailyLevelDataDic.clear();
  t.mCollectBoxDataDic.clear();
  t.mFindBoxDataDataDic.clear();
  t.mFindBoxDataDic.clear();
  t.mEventBoxDataDic.clear();
  t.mDailyBoxDataDic.clear();
  t.mMissingDataDic.clear();
  t.MissingDataList.clear();
  t.mMissingRewardDataDic.clear();
  t.mMissionDataDic.clear();
  t.MissionDataList.clear();
  t.spriteAtlasDataList.clear();
  t.mLimitMissionDataDic.clear();
  t.mCatProgressBoxDataDataDic.clear();
  t.CatProgressBoxDataList.clear();
  t.configDataDic.clear();
}

void DataManager::ClearAllData() {
  initFlag = false;
  ClearAllList();
}

void DataManager::InitLocalizationData() {
  ReloadWhenEmpty(T().localizationDataDic, "LocalizationData", "KEY");
}

void DataManager::InitLocalizationResources() {
  auto& t = T();
  ReloadWhenEmpty(t.localizationResourcesDic, "LocalizationResources", "id");
  if (t.localizationResourcesList.empty()) {
    auto rows = DataReader::LoadImportData<LocalizationResources>("LocalizationResources");
    if (rows) t.localizationResourcesList = std::move(*rows);
  }
}

void DataManager::InitSpriteAtlasData() {
  auto& t = T();
  if (!t.spriteAtlasDataList.empty()) return;
  auto rows = DataReader::LoadImportData<SpriteAtlasData>("SpriteAtlasData");
  if (rows) t.spriteAtlasDataList = std::move(*rows);
}

void DataManager::InitConfigData() {
  ConfigInfo::ResetConfigData();
  ReloadWhenEmpty(T().configDataDic, "ConfigData", "key");
}

void DataManager::SetUnloadDataBundle(std::function<void()> unload) {
  T().unloadDataBundle = std::move(unload);
}

// Lookup by id --------------------------------------------------------------------------------

std::shared_ptr<LevelSortData> DataManager::GetLevelSortDataByID(int32_t ID) {
  return ById(T().mLevelSortDataDic, "LevelSortData", "ID", ID);
}
std::shared_ptr<LevelData> DataManager::GetLevelDataByID(int32_t ID) {
  return ById(T().mLevelDataDic, "LevelData", "ID", ID);
}
std::shared_ptr<LevelData> DataManager::GetPremiumLevelDataByID(int32_t ID) {
  return ById(T().mPremiumLevelDataDic, "PremiumLevelData", "ID", ID);
}
std::shared_ptr<CatLevelData> DataManager::GetCatLevelDataByID(int32_t ID) {
  return ById(T().mCatLevelDataDic, "CatLevelData", "ID", ID);
}
std::shared_ptr<CatCollectData> DataManager::GetCatCollectDataByID(const std::string& ID) {
  return ByText(T().mCatCollectDataDic, "CatCollectData", "ID", ID);
}
std::shared_ptr<ItemData> DataManager::GetItemDataById(const std::string& ID) {
  return ByText(T().mItemDataDic, "ItemData", "ID", ID);
}
std::shared_ptr<EventData> DataManager::GetEventDataById(const std::string& ID) {
  return ByText(T().mEventDataDic, "EventData", "ID", ID);
}
std::shared_ptr<EventTimeTriggerData> DataManager::GetEventTimeTriggerDataById(
    const std::string& ID) {
  return ByText(T().mEventTimeTriggerDataDic, "EventTimeTriggerData", "TimeID", ID);
}
std::shared_ptr<CollectBoxData> DataManager::GetCollectBoxDataById(const std::string& ID) {
  return ByText(T().mCollectBoxDataDic, "CollectBoxData", "ID", ID);
}
std::shared_ptr<FindBoxData> DataManager::GetFindBoxDataById(const std::string& ID) {
  return ByText(T().mFindBoxDataDataDic, "FindBoxData", "ID", ID);
}
std::shared_ptr<CatProgressBoxData> DataManager::GetCatProgressBoxDataById(const std::string& ID) {
  return ByText(T().mCatProgressBoxDataDataDic, "CatProgressBoxData", "ID", ID);
}
std::shared_ptr<EventBoxData> DataManager::GetEventBoxDataById(const std::string& ID) {
  return ByText(T().mEventBoxDataDic, "EventBoxData", "ID", ID);
}
std::shared_ptr<ChallengeTypeData> DataManager::GetChallangeTypeDataById(const std::string& ID) {
  return ByText(T().mChallengeTypeDataDic, "ChallengeTypeData", "ID", ID);
}
std::shared_ptr<MissingData> DataManager::GetMissingDataById(const std::string& ID) {
  return ByText(T().mMissingDataDic, "MissingData", "ID", ID);
}
std::shared_ptr<MissingRewardData> DataManager::GetMissingRewardDataById(const std::string& ID) {
  return ByText(T().mMissingRewardDataDic, "MissingRewardData", "ID", ID);
}
std::shared_ptr<MissionData> DataManager::GetMissionDataById(const std::string& ID) {
  return ByText(T().mMissionDataDic, "MissionData", "ID", ID);
}

// Lookup by group -----------------------------------------------------------------------------

const RowList<DailyBonusData>* DataManager::GetDailyBonusDataByGroup(int32_t group) {
  return ByGroup(T().mDailyBonusDataDic, "DailyBonusData", "Group", group);
}
const RowList<LimitMissionData>* DataManager::GetLimitMissionDataByGroup(int32_t group) {
  return ByGroup(T().mLimitMissionDataDic, "LimitMissionData", "Group", group);
}
const RowList<EventLevelData>* DataManager::GetEventLevelDataByTheme(int32_t theme) {
  return ByGroup(T().mEventLevelDataDic, "EventLevelData", "Theme", theme);
}
const RowList<FindBoxData>* DataManager::GetFindBoxDataByGroup(int32_t group) {
  return ByGroup(T().mFindBoxDataDic, "FindBoxData", "Group", group);
}
const RowList<DailyBoxData>* DataManager::GetDailyBoxDataByGroup(int32_t group) {
  return ByGroup(T().mDailyBoxDataDic, "DailyBoxData", "Group", group);
}
const RowList<ChallengeData>* DataManager::GetChallengeDataByGroupId(int32_t GroupId) {
  return ByGroup(T().mChallengeDataDic, "ChallengeData", "Group", GroupId);
}
const RowList<DailyLevelData>* DataManager::GetDailyLevelDataByMonth(int32_t month) {
  return ByGroup(T().mDailyLevelDataDic, "DailyLevelData", "mMonth", month);
}

// Lists ---------------------------------------------------------------------------------------

const RowList<LevelData>& DataManager::GetLevelDataList() {
  return Kept(T().mLevelDataList, T().mLevelDataDic);
}
const RowList<ItemData>& DataManager::GetItemDataList() {
  return Kept(T().ItemDataList, T().mItemDataDic);
}
const RowList<EventTimeTriggerData>& DataManager::GetEventTimeTriggerDataList() {
  return Kept(T().EventTimeTriggerDataList, T().mEventTimeTriggerDataDic);
}
const RowList<ChallengeTypeData>& DataManager::GetChallengeTypeDataList() {
  return Kept(T().ChallengeTypeDataList, T().mChallengeTypeDataDic);
}
const RowList<CatProgressBoxData>& DataManager::GetCatProgressBoxDataList() {
  return Kept(T().CatProgressBoxDataList, T().mCatProgressBoxDataDataDic);
}
const RowList<MissingData>& DataManager::GetMissingDataList() {
  return Kept(T().MissingDataList, T().mMissingDataDic);
}
const RowList<LevelData>& DataManager::GetPremiumLevelDataList() {
  return Kept(T().mPremiumLevelDataList, T().mPremiumLevelDataDic);
}
const RowList<CatLevelData>* DataManager::GetCatLevelDataList() {
  return KeptOrNone(T().mCatLevelDataList, T().mCatLevelDataDic);
}
const RowList<CatCollectData>* DataManager::GetCatCollectDataList() {
  return KeptOrNone(T().mCatCollectDataList, T().mCatCollectDataDic);
}
const RowList<MissionData>* DataManager::GetMissionDataList() {
  return KeptOrNone(T().MissionDataList, T().mMissionDataDic);
}
RowList<CollectBoxData> DataManager::GetCollectBoxDataList() {
  return T().mCollectBoxDataDic.Rows();
}
const RowList<SpriteAtlasData>& DataManager::GetSpriteAtlasDataList() {
  InitSpriteAtlasData();
  return T().spriteAtlasDataList;
}
const RowList<LocalizationResources>& DataManager::GetLocalizationResourcesList() {
  InitLocalizationResources();
  return T().localizationResourcesList;
}

// Configuration and localization --------------------------------------------------------------

std::optional<std::string> DataManager::GetConfigData(const std::string& key) {
  auto row = T().configDataDic.Get(key);
  if (!row) return std::nullopt;
  return row->value;
}

std::shared_ptr<LocalizationData> DataManager::GetLocalizationData(const std::string& key) {
  InitLocalizationData();
  if (key.empty()) return nullptr;
  return T().localizationDataDic.Get(key);
}

std::string DataManager::GetlocalizationID(LocalizationType type) {
  const std::string id = std::to_string(static_cast<int32_t>(type));
  auto row = T().localizationResourcesDic.Get(id);
  if (row && row->IsValid()) return id;
  UserInfor::SetLocalization(LocalizationType::en);
  return std::to_string(static_cast<int32_t>(LocalizationType::en));
}

std::shared_ptr<LocalizationResources> DataManager::GetLocalizationResources(
    LocalizationType type) {
  InitLocalizationResources();
  return T().localizationResourcesDic.Get(GetlocalizationID(type));
}

}  // namespace game
