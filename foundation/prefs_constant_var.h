/*
 * Gives the store's key texts one spelling each, so that code reading a value and code writing it
 * meet at the same entry. Callers pass these strings to PlayerprefsManager, which supplies neither
 * a prefix nor a namespace, so two constants with equal text would share one value. Two families
 * are built at run time instead: Map plus a map name, and GetChallangeName with a type number,
 * where 3 gives "Challange_3". New fixed keys should therefore stay clear of the beginnings "Map_"
 * and "Challange_".
 */
#pragma once
// Names of the keys of the key-value store. Every key is global, so this is the registry of
// the whole store. The last thirteen are keys of the configuration table, not of the store.

#include <cstdint>
#include <string>

namespace game {

// The strings are objects built during static initialization, so a global in another source file
// should not read them from its own initializer: the order between the two is not guaranteed.
class PrefsConstantVar {
 public:
  // Keys that begin alike are still separate entries. Removing "Tutorial" leaves "TutorialMatch",
  // "TutorialCat" and "TutorialLife" in place.
  static inline const std::string Tutorial = "Tutorial";
  static inline const std::string TutorialMatch = "TutorialMatch";
  static inline const std::string TutorialCat = "TutorialCat";
  static inline const std::string TutorialLife = "TutorialLife";
  static inline const std::string UserID = "UserID";
  static inline const std::string DeviceID = "DeviceID";
  static inline const std::string ServerURL = "ServerURL";
  static inline const std::string GameVersion = "GameVersion";
  static inline const std::string GameToken = "GameToken";
  static inline const std::string ABVersion = "ABVersion";
  static inline const std::string ABLocalVersion = "ABLocalVersion";
  static inline const std::string ABtype = "ABtype";
  static inline const std::string ABLocaltype = "ABLocaltype";
  static inline const std::string LocalizationData = "LocalizationData";
  static inline const std::string FirstInstallTime = "FirstInstallTime";
  static inline const std::string SystemLanguageCode = "SystemLanguageCode";
  static inline const std::string DataVersion = "DataVersion";
  static inline const std::string NewPlayer = "NewPlayer";
  static inline const std::string Country = "Country";
  static inline const std::string DeviceQuality = "DeviceQuality";
  // The text, not the constant's name, identifies the stored value. Here they differ, so the
  // constant can be renamed freely, but a changed text would leave values already on a device
  // under the old key and read as missing.
  static inline const std::string ShowLanguage = "ShowLanguageBtn";
  static inline const std::string Local = "locale";
  static inline const std::string Level = "Level";
  static inline const std::string CatLevel = "CatLevel";
  // The three tool constants also differ from their texts: the entries are "Magnifier", "Compass"
  // and "AddTime".
  static inline const std::string MagnifierTool = "Magnifier";
  static inline const std::string CompassTool = "Compass";
  static inline const std::string TimeTool = "AddTime";
  // No kind or default is recorded beside a key. Readers and writers have to agree on the kind,
  // because a value set as an integer and read as a float gives the caller's default.
  static inline const std::string Coin = "Coin";
  static inline const std::string Map = "Map_";  // a prefix: "Map_" + map name
  static inline const std::string EventSaveData = "EventSaveData";
  static inline const std::string Sound = "Sound";
  static inline const std::string Music = "Music";
  static inline const std::string Vibrate = "Vibrate";
  // Stored as "Drak"; use the constant, since a literal spelled like its name would address
  // another entry.
  static inline const std::string Dark = "Drak";
  static inline const std::string DailySaveData = "DailySaveData";  // a save file's name
  static inline const std::string DailyBoxNum = "DailyBoxNum";
  static inline const std::string DailyBoxSliderNum = "DailyBoxSliderNum";
  static inline const std::string DailyBoxGroup = "DailyBoxGroup";
  static inline const std::string Rate = "Rate";
  static inline const std::string RateCat = "RateCat";
  // SavedRecord::Load removes a key whose text does not parse, so a record loaded that way needs a
  // key that nothing else shares.
  static inline const std::string MissingSaveData = "MissingSaveData";
  static inline const std::string LevelSortData = "LevelSortData";
  static inline const std::string ConfigTime = "ConfigTime";
  static inline const std::string MissionSaveData = "MissionSaveData";
  static inline const std::string LimitMissionSaveData = "LimitMissionSaveData";
  // The text begins with a lower-case p, unlike its neighbours, and PremiumSaleSaveData is kept
  // under exactly this spelling.
  static inline const std::string premiumSaleData = "premiumSaleData";
  static inline const std::string EventPopTime = "EventPopTime";
  static inline const std::string EventPopName = "EventPopName";
  static inline const std::string BonusTime = "BonusTime";
  static inline const std::string BonusDay = "BonusDay";
  static inline const std::string FindCoinDate = "FindCoinDate";
  static inline const std::string FindCoinTimes = "FindCoinTimes";
  static inline const std::string MenuChallengeTipsTime = "MenuChallengeTipsTime";
  static inline const std::string MenuDailyTipsTime = "MenuDailyTipsTime";
  static inline const std::string BonusGroup = "BonusGroup";
  static inline const std::string CollectSaveData = "CollectSaveData";  // a save file's name
  static inline const std::string CollectBoxDataID = "CollectBoxDataID";
  static inline const std::string CollectBoxSliderNum = "CollectBoxSliderNum";
  static inline const std::string CollectBoxComplete = "CollectBoxComplete";
  static inline const std::string FindBoxTime = "FindBoxTime";
  static inline const std::string FindBoxID = "FindBoxID";
  static inline const std::string FindBoxProgress = "FindBoxProgress";
  static inline const std::string FindBoxLastProgress = "FindBoxLastProgress";
  static inline const std::string FindBoxGroup = "FindBoxGroup";
  static inline const std::string NextShowRate = "NextShowRate";
  static inline const std::string RateFindItemNum = "RateFindItemNum";
  static inline const std::string MatchPop = "MatchPop";
  static inline const std::string VideoLimit = "VideoLimit";
  static inline const std::string VideoLimitDay = "VideoLimitDay";
  // Keys of the configuration table.
  static inline const std::string FindCoinDailyTimes = "FindCoinDailyTimes";
  // These texts must match the names in the configuration table. Some resemble store keys, so
  // check which side is meant: FindCoinTimes is in the store, FindCoinDailyTimes in the table.
  static inline const std::string FindSingleCoinReward = "FindSingleCoinReward";
  static inline const std::string FindVideoCoinReward = "FindVideoCoinReward";
  static inline const std::string ShowPremiumSale = "ShowPremiumSale";
  static inline const std::string PremiumPrice = "PremiumPrice";
  static inline const std::string PremiumDiscount = "PremiumDiscount";
  static inline const std::string VideoCoinAdd = "VideoCoinAdd";
  static inline const std::string VideoCoinMaxTimes = "VideoCoinMaxTimes";
  static inline const std::string ChallengeResultAddCoin = "ChallengeResultAddCoin";
  static inline const std::string DailyResultAddCoin = "DailyResultAddCoin";
  static inline const std::string ClassResultAddCoin = "ClassResultAddCoin";
  static inline const std::string LimitMissionTime = "LimitMissionTime";
  static inline const std::string PremiumSaleTime = "PremiumSaleTime";

  // The progress reached in a challenge series: "Challange_" + the type's number.
  static std::string GetChallangeName(int32_t type) { return "Challange_" + std::to_string(type); }
};

}  // namespace game
