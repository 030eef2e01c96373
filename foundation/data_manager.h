#pragma once
// Owner of every design table for the whole run. InitData reads the 26 tables once, in a fixed
// order; from then on the game asks for rows by id, by group or as lists. A lookup that finds
// its table empty reads the table again from its source first (after start-up that is the
// built-in copy). Records are shared: every caller gets the manager's own objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/config_info.h"
#include "foundation/data_reader.h"
#include "foundation/game_define.h"
#include "foundation/localization_data.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"

namespace game {

class DataManager {
 public:
  // Loading
  // The first call loads every table and then calls back with true (missing tables included).
  // A later call loads nothing but still calls back with true, so no caller waits forever.
  static void InitData(std::function<void(bool)> FinisCallBack);
  static void LoadData();
  static void ClearAllList();
  static void ClearAllData();
  static void InitLocalizationData();
  static void InitLocalizationResources();
  static void InitSpriteAtlasData();
  static void InitConfigData();
  // Called once the tables are read: the resource facade releases the data bundle here.
  static void SetUnloadDataBundle(std::function<void()> unload);

  // Lookup by id (none when absent)
  static std::shared_ptr<LevelSortData> GetLevelSortDataByID(int32_t ID);
  static std::shared_ptr<LevelData> GetLevelDataByID(int32_t ID);
  static std::shared_ptr<LevelData> GetPremiumLevelDataByID(int32_t ID);
  static std::shared_ptr<CatLevelData> GetCatLevelDataByID(int32_t ID);
  static std::shared_ptr<CatCollectData> GetCatCollectDataByID(const std::string& ID);
  static std::shared_ptr<ItemData> GetItemDataById(const std::string& ID);
  static std::shared_ptr<EventData> GetEventDataById(const std::string& ID);
  static std::shared_ptr<EventTimeTriggerData> GetEventTimeTriggerDataById(const std::string& ID);
  static std::shared_ptr<CollectBoxData> GetCollectBoxDataById(const std::string& ID);
  static std::shared_ptr<FindBoxData> GetFindBoxDataById(const std::string& ID);
  static std::shared_ptr<CatProgressBoxData> GetCatProgressBoxDataById(const std::string& ID);
  static std::shared_ptr<EventBoxData> GetEventBoxDataById(const std::string& ID);
  static std::shared_ptr<ChallengeTypeData> GetChallangeTypeDataById(const std::string& ID);
  static std::shared_ptr<MissingData> GetMissingDataById(const std::string& ID);
  static std::shared_ptr<MissingRewardData> GetMissingRewardDataById(const std::string& ID);
  static std::shared_ptr<MissionData> GetMissionDataById(const std::string& ID);

  // Lookup by group: the group's own list; none when the group does not occur
  static const RowList<DailyBonusData>* GetDailyBonusDataByGroup(int32_t group);
  static const RowList<LimitMissionData>* GetLimitMissionDataByGroup(int32_t group);
  static const RowList<EventLevelData>* GetEventLevelDataByTheme(int32_t theme);
  static const RowList<FindBoxData>* GetFindBoxDataByGroup(int32_t group);
  static const RowList<DailyBoxData>* GetDailyBoxDataByGroup(int32_t group);
  static const RowList<ChallengeData>* GetChallengeDataByGroupId(int32_t GroupId);
  static const RowList<DailyLevelData>* GetDailyLevelDataByMonth(int32_t month);

  // Lists, kept by the manager (no reload of the table)
  static const RowList<LevelData>& GetLevelDataList();
  static const RowList<ItemData>& GetItemDataList();
  static const RowList<EventTimeTriggerData>& GetEventTimeTriggerDataList();
  static const RowList<ChallengeTypeData>& GetChallengeTypeDataList();
  static const RowList<CatProgressBoxData>& GetCatProgressBoxDataList();
  static const RowList<MissingData>& GetMissingDataList();
  static const RowList<LevelData>& GetPremiumLevelDataList();
  // None while the table has no rows.
  static const RowList<CatLevelData>* GetCatLevelDataList();
  static const RowList<CatCollectData>* GetCatCollectDataList();
  static const RowList<MissionData>* GetMissionDataList();
  // A new list on every call.
  static RowList<CollectBoxData> GetCollectBoxDataList();
  // Read again first when empty.
  static const RowList<SpriteAtlasData>& GetSpriteAtlasDataList();
  static const RowList<LocalizationResources>& GetLocalizationResourcesList();

  // Configuration and localization
  // The value of a "ConfigData" key; none when the table or the key is missing. No reload.
  static std::optional<std::string> GetConfigData(const std::string& key);
  // None for an empty or absent key.
  static std::shared_ptr<LocalizationData> GetLocalizationData(const std::string& key);
  // The language's number as text when its row is valid; otherwise "1001", and English
  // becomes the player's stored language.
  static std::string GetlocalizationID(LocalizationType type);
  static std::shared_ptr<LocalizationResources> GetLocalizationResources(LocalizationType type);

  static bool initFlag;
};

}  // namespace game
