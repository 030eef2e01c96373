/*
 * Loads the game's design tables and answers lookups by id, by group or as whole lists. The tables
 * are members of one static object, and each registers itself when constructed so that a single
 * loop can clear them all. InitData guards the load against a second run; LoadData clears the
 * tables, reads them in turn and then calls the finish callback. Lookups by id or group read an
 * empty table on demand, while the kept lists and GetConfigData show only what is already loaded.
 */
#include "foundation/data_manager.h"

#include <type_traits>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "foundation/user_infor.h"

namespace game {

// Set as InitData starts loading; ClearAllData and a runtime reset clear it, which lets the next
// InitData load again.
bool DataManager::initFlag = false;

namespace {

// One design table: its file name and its key column, written once each. Loading, the
// lookups and the clear all read this declaration; the clear also runs at every runtime
// reset (a reset is a fresh run of the game).
struct TableDef {
  const char* name;
  // For a grouped table this is the column whose value rows share; a listed table leaves it empty.
  const char* key;
};

class TableBase {
 public:
  explicit TableBase(TableDef def) : def(def) {
    // The list and the reset hook both keep this pointer, so a table must stay at its address and
    // live until the program ends.
    All().push_back(this);
    engine::Runtime::Get().AddResetHook([this] { Clear(); });
  }
  virtual ~TableBase() = default;
  // Must leave the table empty, since emptiness is what makes the on-demand loaders read it again.
  virtual void Clear() = 0;
  // Every declared table (they live as long as the program).
  static std::vector<TableBase*>& All() {
    static std::vector<TableBase*> all;
    return all;
  }

  const TableDef def;
};

// Rows by a unique key, and the kept list of its rows.
template <class K, class Row>
class Keyed : public TableBase {
 public:
  using TableBase::TableBase;
  // An absent table counts as one without rows.
  void Load() {
    // Replaces the rows but leaves the kept list alone, so a reload needs Clear first; otherwise
    // Kept would go on answering the old rows.
    auto read = DataReader::LoadTable<K, Row>(def.name, def.key);
    rows = read ? std::move(*read) : KeyedTable<K, Row>{};
  }
  void LoadWhenEmpty() {
    // Empty stands for "not loaded", so a table that is absent or has no rows is read again at
    // each call.
    if (rows.empty()) Load();
  }
  void Clear() override {
    rows.clear();
    kept.clear();
  }
  std::shared_ptr<Row> ById(const K& id) {
    // Loading here lets a lookup work before InitData or after a clear.
    LoadWhenEmpty();
    return rows.Get(id);
  }
  std::shared_ptr<Row> ByText(const std::string& id) requires std::is_same_v<K, std::string> {
    if (id.empty()) return nullptr;
    return ById(id);
  }
  // Rebuilt from the rows whenever it is empty.
  const RowList<Row>& Kept() {
    // Built once and then reused until Clear empties it. The table is not loaded here, so before a
    // load the list is empty.
    if (kept.empty()) kept = rows.Rows();
    return kept;
  }
  // As Kept, but none while the table has no rows.
  const RowList<Row>* KeptOrNone() {
    // Callers must check for null: it stands for a table that is empty or not loaded yet, which
    // Kept would show as an empty list.
    if (rows.empty()) return nullptr;
    return &Kept();
  }

  KeyedTable<K, Row> rows;
  RowList<Row> kept;
};

// Row lists by a group column.
template <class Row>
class Grouped : public TableBase {
 public:
  using TableBase::TableBase;
  void Load() { rows = DataReader::LoadTableList<int32_t, Row>(def.name, def.key); }
  void Clear() override { rows.clear(); }
  const RowList<Row>* ByGroup(int32_t group) {
    // As with the keyed tables, a group lookup reads the table on demand, and tries again each
    // time while it has no rows.
    if (rows.empty()) Load();
    return rows.Get(group);
  }

  GroupedTable<int32_t, Row> rows;
};

// A table read whole, in file order (no key).
template <class Row>
class Listed : public TableBase {
 public:
  explicit Listed(const char* name) : TableBase({name, ""}) {}
  void LoadWhenEmpty() {
    if (!rows.empty()) return;
    auto read = DataReader::LoadImportData<Row>(def.name);
    // A failed read leaves the list empty, so the next call tries again.
    if (read) rows = std::move(*read);
  }
  void Clear() override { rows.clear(); }

  RowList<Row> rows;
};

struct Tables {
  Tables() {
    // Without this hook a reset would empty the tables but leave the flag set, and the next
    // InitData would report them as loaded without reading anything.
    engine::Runtime::Get().AddResetHook([] { DataManager::initFlag = false; });
  }

  // Stays set after the load, so running LoadData again calls it again; an InitData that really
  // loads replaces it.
  std::function<void(bool)> OnDataFinishCallBack;
  std::function<void()> unloadDataBundle;

  Keyed<std::string, LocalizationData> localizationData{{"LocalizationData", "KEY"}};
  Keyed<std::string, LocalizationResources> localizationResources{{"LocalizationResources", "id"}};
  // The same file as the keyed table above, read a second time to have its rows in file order.
  Listed<LocalizationResources> localizationResourcesList{"LocalizationResources"};
  Keyed<int32_t, LevelSortData> levelSort{{"LevelSortData", "ID"}};
  Keyed<int32_t, LevelData> levels{{"LevelData", "ID"}};
  Keyed<int32_t, CatLevelData> catLevels{{"CatLevelData", "ID"}};
  Keyed<std::string, CatCollectData> catCollects{{"CatCollectData", "ID"}};
  // Shares the row type of LevelData but comes from its own file, so one ID can name different
  // levels in the two tables.
  Keyed<int32_t, LevelData> premiumLevels{{"PremiumLevelData", "ID"}};
  Keyed<std::string, ItemData> items{{"ItemData", "ID"}};
  Keyed<std::string, EventTimeTriggerData> eventTimeTriggers{{"EventTimeTriggerData", "TimeID"}};
  Keyed<std::string, EventData> events{{"EventData", "ID"}};
  Grouped<EventLevelData> eventLevels{{"EventLevelData", "Theme"}};
  Grouped<DailyBonusData> dailyBonuses{{"DailyBonusData", "Group"}};
  Grouped<ChallengeData> challenges{{"ChallengeData", "Group"}};
  Keyed<std::string, ChallengeTypeData> challengeTypes{{"ChallengeTypeData", "ID"}};
  Grouped<DailyLevelData> dailyLevels{{"DailyLevelData", "mMonth"}};
  Keyed<std::string, CollectBoxData> collectBoxes{{"CollectBoxData", "ID"}};
  // FindBoxData is loaded twice, by ID here and by Group below, because each table object supports
  // one kind of lookup.
  Keyed<std::string, FindBoxData> findBoxesById{{"FindBoxData", "ID"}};
  Grouped<FindBoxData> findBoxes{{"FindBoxData", "Group"}};
  Keyed<std::string, EventBoxData> eventBoxes{{"EventBoxData", "ID"}};
  Grouped<DailyBoxData> dailyBoxes{{"DailyBoxData", "Group"}};
  Keyed<std::string, MissingData> missing{{"MissingData", "ID"}};
  Keyed<std::string, MissingRewardData> missingRewards{{"MissingRewardData", "ID"}};
  Keyed<std::string, MissionData> missions{{"MissionData", "ID"}};
  Listed<SpriteAtlasData> spriteAtlases{"SpriteAtlasData"};
  Grouped<LimitMissionData> limitMissions{{"LimitMissionData", "Group"}};
  Keyed<std::string, CatProgressBoxData> catProgressBoxes{{"CatProgressBoxData", "ID"}};
  Keyed<std::string, ConfigInfoData> config{{"ConfigData", "key"}};
};

// Built at the first call, which is also when the tables enter the list of all tables and add
// their reset hooks.
Tables& T() {
  static Tables tables;
  return tables;
}

}  // namespace

// Loading -------------------------------------------------------------------------------------

void DataManager::InitData(std::function<void(bool)> FinisCallBack) {
  if (initFlag) {
    engine::Console::Warning("DataManager.InitData called again: the tables are loaded already");
    // A later caller still gets its callback, at once and before InitData returns; the one stored
    // by the first call is left as it was.
    if (FinisCallBack) FinisCallBack(true);
    return;
  }
  // Set before the load, so an InitData made from inside the finish callback takes the branch
  // above instead of loading again.
  initFlag = true;
  T().localizationData.Clear();
  // Must be stored before LoadData, which calls it before returning.
  T().OnDataFinishCallBack = std::move(FinisCallBack);
  LoadData();
}

void DataManager::LoadData() {
  auto& t = T();
  // Comes first because the loads that only fill empty tables would otherwise skip full ones, and
  // old kept lists would survive the new rows.
  ClearAllList();
  InitLocalizationData();
  InitLocalizationResources();
  t.levelSort.Load();
  t.levels.Load();
  t.catLevels.Load();
  t.catCollects.Load();
  t.premiumLevels.Load();
  t.items.Load();
  t.eventTimeTriggers.Load();
  t.events.Load();
  t.eventLevels.Load();
  t.dailyBonuses.Load();
  t.challenges.Load();
  t.challengeTypes.Load();
  t.dailyLevels.Load();
  t.collectBoxes.Load();
  t.findBoxesById.Load();
  t.findBoxes.Load();
  t.eventBoxes.Load();
  t.dailyBoxes.Load();
  t.missing.Load();
  t.missingRewards.Load();
  // Builds this list during the load; the other kept lists are built when first asked for.
  t.missing.Kept();
  t.missions.Load();
  InitSpriteAtlasData();
  t.limitMissions.Load();
  t.catProgressBoxes.Load();
  InitConfigData();
  // Runs after the last table is read and before the finish callback, so the callback already
  // finds the unload done.
  if (t.unloadDataBundle) t.unloadDataBundle();
  // Absent tables count as empty and do not stop the load, so true means that the load has run,
  // not that each table has rows.
  if (t.OnDataFinishCallBack) t.OnDataFinishCallBack(true);
}

void DataManager::ClearAllList() {
  // Makes sure the tables exist and are registered before the list is walked.
  T();
  for (TableBase* table : TableBase::All()) table->Clear();
}

void DataManager::ClearAllData() {
  // Clearing the flag with the rows lets the next InitData read everything again. Until then,
  // lookups by id or group reload their own table when used.
  initFlag = false;
  ClearAllList();
}

void DataManager::InitLocalizationData() { T().localizationData.LoadWhenEmpty(); }

void DataManager::InitLocalizationResources() {
  // Both forms of the table are filled together, so the lookup by id and the ordered list are
  // available after one call.
  T().localizationResources.LoadWhenEmpty();
  T().localizationResourcesList.LoadWhenEmpty();
}

void DataManager::InitSpriteAtlasData() { T().spriteAtlases.LoadWhenEmpty(); }

void DataManager::InitConfigData() {
  // Typed values cached from an earlier table would hide the new ones: a cached 5 would still be
  // answered after the table changed to 7. When the rows are already loaded, only the caches are
  // emptied.
  ConfigInfo::ResetConfigData();
  T().config.LoadWhenEmpty();
}

void DataManager::SetUnloadDataBundle(std::function<void()> unload) {
  T().unloadDataBundle = std::move(unload);
}

// Lookup by id --------------------------------------------------------------------------------

std::shared_ptr<LevelSortData> DataManager::GetLevelSortDataByID(int32_t ID) {
  return T().levelSort.ById(ID);
}
std::shared_ptr<LevelData> DataManager::GetLevelDataByID(int32_t ID) { return T().levels.ById(ID); }
std::shared_ptr<LevelData> DataManager::GetPremiumLevelDataByID(int32_t ID) {
  return T().premiumLevels.ById(ID);
}
std::shared_ptr<CatLevelData> DataManager::GetCatLevelDataByID(int32_t ID) {
  return T().catLevels.ById(ID);
}
std::shared_ptr<CatCollectData> DataManager::GetCatCollectDataByID(const std::string& ID) {
  return T().catCollects.ByText(ID);
}
std::shared_ptr<ItemData> DataManager::GetItemDataById(const std::string& ID) {
  return T().items.ByText(ID);
}
std::shared_ptr<EventData> DataManager::GetEventDataById(const std::string& ID) {
  return T().events.ByText(ID);
}
std::shared_ptr<EventTimeTriggerData> DataManager::GetEventTimeTriggerDataById(
    const std::string& ID) {
  return T().eventTimeTriggers.ByText(ID);
}
std::shared_ptr<CollectBoxData> DataManager::GetCollectBoxDataById(const std::string& ID) {
  return T().collectBoxes.ByText(ID);
}
std::shared_ptr<FindBoxData> DataManager::GetFindBoxDataById(const std::string& ID) {
  return T().findBoxesById.ByText(ID);
}
std::shared_ptr<CatProgressBoxData> DataManager::GetCatProgressBoxDataById(const std::string& ID) {
  return T().catProgressBoxes.ByText(ID);
}
std::shared_ptr<EventBoxData> DataManager::GetEventBoxDataById(const std::string& ID) {
  return T().eventBoxes.ByText(ID);
}
std::shared_ptr<ChallengeTypeData> DataManager::GetChallangeTypeDataById(const std::string& ID) {
  return T().challengeTypes.ByText(ID);
}
std::shared_ptr<MissingData> DataManager::GetMissingDataById(const std::string& ID) {
  return T().missing.ByText(ID);
}
std::shared_ptr<MissingRewardData> DataManager::GetMissingRewardDataById(const std::string& ID) {
  return T().missingRewards.ByText(ID);
}
std::shared_ptr<MissionData> DataManager::GetMissionDataById(const std::string& ID) {
  return T().missions.ByText(ID);
}

// Lookup by group -----------------------------------------------------------------------------

const RowList<DailyBonusData>* DataManager::GetDailyBonusDataByGroup(int32_t group) {
  return T().dailyBonuses.ByGroup(group);
}
const RowList<LimitMissionData>* DataManager::GetLimitMissionDataByGroup(int32_t group) {
  return T().limitMissions.ByGroup(group);
}
// Here the group column is Theme, so the answer holds the rows of one theme.
const RowList<EventLevelData>* DataManager::GetEventLevelDataByTheme(int32_t theme) {
  return T().eventLevels.ByGroup(theme);
}
const RowList<FindBoxData>* DataManager::GetFindBoxDataByGroup(int32_t group) {
  return T().findBoxes.ByGroup(group);
}
const RowList<DailyBoxData>* DataManager::GetDailyBoxDataByGroup(int32_t group) {
  return T().dailyBoxes.ByGroup(group);
}
const RowList<ChallengeData>* DataManager::GetChallengeDataByGroupId(int32_t GroupId) {
  return T().challenges.ByGroup(GroupId);
}
const RowList<DailyLevelData>* DataManager::GetDailyLevelDataByMonth(int32_t month) {
  return T().dailyLevels.ByGroup(month);
}

// Lists ---------------------------------------------------------------------------------------

const RowList<LevelData>& DataManager::GetLevelDataList() { return T().levels.Kept(); }
const RowList<ItemData>& DataManager::GetItemDataList() { return T().items.Kept(); }
const RowList<EventTimeTriggerData>& DataManager::GetEventTimeTriggerDataList() {
  return T().eventTimeTriggers.Kept();
}
const RowList<ChallengeTypeData>& DataManager::GetChallengeTypeDataList() {
  return T().challengeTypes.Kept();
}
const RowList<CatProgressBoxData>& DataManager::GetCatProgressBoxDataList() {
  return T().catProgressBoxes.Kept();
}
const RowList<MissingData>& DataManager::GetMissingDataList() { return T().missing.Kept(); }
const RowList<LevelData>& DataManager::GetPremiumLevelDataList() {
  return T().premiumLevels.Kept();
}
const RowList<CatLevelData>* DataManager::GetCatLevelDataList() {
  return T().catLevels.KeptOrNone();
}
const RowList<CatCollectData>* DataManager::GetCatCollectDataList() {
  return T().catCollects.KeptOrNone();
}
const RowList<MissionData>* DataManager::GetMissionDataList() { return T().missions.KeptOrNone(); }
RowList<CollectBoxData> DataManager::GetCollectBoxDataList() {
  // Returns a copy made at each call, so the caller may reorder or trim the list without touching
  // the table. It does not load the table.
  return T().collectBoxes.rows.Rows();
}
const RowList<SpriteAtlasData>& DataManager::GetSpriteAtlasDataList() {
  // Unlike the kept lists, this one loads its table when it is empty.
  InitSpriteAtlasData();
  return T().spriteAtlases.rows;
}
const RowList<LocalizationResources>& DataManager::GetLocalizationResourcesList() {
  InitLocalizationResources();
  return T().localizationResourcesList.rows;
}

// Configuration and localization --------------------------------------------------------------

std::optional<std::string> DataManager::GetConfigData(const std::string& key) {
  // Looks only at loaded rows, so until InitConfigData has run each key gives nullopt. A row with
  // an empty value gives an empty string instead, which ConfigInfo treats like a missing key.
  auto row = T().config.rows.Get(key);
  if (!row) return std::nullopt;
  return row->value;
}

std::shared_ptr<LocalizationData> DataManager::GetLocalizationData(const std::string& key) {
  InitLocalizationData();
  if (key.empty()) return nullptr;
  // The table was loaded above if it was empty, so the rows are asked directly; ById would read a
  // table without rows a second time.
  return T().localizationData.rows.Get(key);
}

std::string DataManager::GetlocalizationID(LocalizationType type) {
  // Rows are keyed by the enum's number as text, so a type with the value 3 looks up "3".
  const std::string id = std::to_string(static_cast<int32_t>(type));
  auto row = T().localizationResources.rows.Get(id);
  if (row && row->IsValid()) return id;
  // The fallback also changes the user's stored language to en, so a call with an unusable type
  // has a lasting effect. It is taken for any type while the table is not loaded. The en row
  // itself is not checked.
  UserInfor::SetLocalization(LocalizationType::en);
  return std::to_string(static_cast<int32_t>(LocalizationType::en));
}

std::shared_ptr<LocalizationResources> DataManager::GetLocalizationResources(
    LocalizationType type) {
  // Must come before GetlocalizationID, which does not load the table and would otherwise switch
  // the user to en. The row returned may be the one for en rather than for the type asked.
  InitLocalizationResources();
  return T().localizationResources.rows.Get(GetlocalizationID(type));
}

}  // namespace game
