/*
 * Gathers the shared enumerations and fixed values in one place, so that their numbers have a
 * single source. Each enumeration sits beside a NamesOf overload that ToString finds through the
 * argument's type; the compile-time length check catches a missing name but not two swapped ones.
 * GameDefine holds constants, tables and a few values written at run time, and its area functions
 * derive their answers from AreaUnlockItems and LevelMapArea. Area texts come through
 * SetTextLookup, so this header needs nothing from the localization service.
 */
#pragma once
// The game's fixed numbers, names and small tables, next to the enumerations every subsystem
// shares. Enumeration texts (ToString) are the value names exactly as declared, each
// enumeration's from its one name list.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resettable.h"
#include "foundation/enum_names.h"

namespace game {

// A declaration is enough, because ConfigInitAdInfo takes the record by reference.
struct ConfigData;  // the remote configuration record

// Mode of a level.
enum class GameType : int32_t {
  // Numbers must follow one another without gaps, since ToString uses value minus first value as
  // the index. kCount becomes 9 here, and 9 - 0 matches the nine names below.
  None = 0,
  Find = 1,
  Match = 2,
  Coin = 3,
  Event = 4,
  Challenge = 5,
  Daily = 6,
  LimitMission = 7,
  FindCat = 8,
  kCount
};
// Only the parameter's type matters: it selects the overload when ToString calls NamesOf(E{}), and
// the value is not read.
constexpr auto NamesOf(GameType) {
  return NameList<GameType::None>("None", "Find", "Match", "Coin", "Event", "Challenge", "Daily",
                                  "LimitMission", "FindCat");
}

// There is no None: zero is Home, so a zero-initialised state reads as Home.
enum class GameState : int32_t {
  Home = 0,
  Event = 1,
  Challenge = 2,
  Daily = 3,
  Premium = 4,
  InGame = 5,
  FinishGame = 6,
  kCount
};
constexpr auto NamesOf(GameState) {
  return NameList<GameState::Home>("Home", "Event", "Challenge", "Daily", "Premium", "InGame",
                                   "FinishGame");
}

// Values 1 to 3 agree with the same names in ItemType, but 0 is None here and Coin there, so a
// cast between the two has to treat 0 separately.
enum class ToolType : int32_t { None = 0, Magnifier = 1, Compass = 2, AddTime = 3, kCount };
constexpr auto NamesOf(ToolType) {
  return NameList<ToolType::None>("None", "Magnifier", "Compass", "AddTime");
}

// Kind of a design-table item.
enum class ItemType : int32_t {
  // Zero is a real kind, so a zero-initialised item type means Coin and cannot stand for "no
  // item".
  Coin = 0,
  Magnifier = 1,
  Compass = 2,
  AddTime = 3,
  NormalItem = 4,
  CollectItem = 5,
  kCount
};
constexpr auto NamesOf(ItemType) {
  return NameList<ItemType::Coin>("Coin", "Magnifier", "Compass", "AddTime", "NormalItem",
                                  "CollectItem");
}

// There is no 0.
enum class MissionType : int32_t {
  ItemsInFind = 1,
  ItemsInMatch = 2,
  FinishChallenge = 3,
  FinishDaily = 4,
  FinishEvent = 5,
  FinishCoin = 6,
  FinishMissing = 7,
  UseMagnifier = 8,
  UseCompass = 9,
  GetCoin = 10,
  FindCat = 11,
  kCount
};
// The list starts at ItemsInFind = 1, so GetCoin = 10 reads index 9. The value 0 gives index -1
// and therefore an empty name.
constexpr auto NamesOf(MissionType) {
  return NameList<MissionType::ItemsInFind>(
      "ItemsInFind", "ItemsInMatch", "FinishChallenge", "FinishDaily", "FinishEvent", "FinishCoin",
      "FinishMissing", "UseMagnifier", "UseCompass", "GetCoin", "FindCat");
}

// Interface layers, bottom to top.
enum class UIGroupType : int32_t {
  // The numbers carry the stacking order. A layer inserted in between shifts those above it, and
  // its name must go to the same place in the list.
  BaseRoot = 0,
  UIRoot = 1,
  UIEffect = 2,
  TopPop = 3,
  TipsPop = 4,
  LoadWaitCanvas = 5,
  kCount
};
constexpr auto NamesOf(UIGroupType) {
  return NameList<UIGroupType::BaseRoot>("BaseRoot", "UIRoot", "UIEffect", "TopPop", "TipsPop",
                                         "LoadWaitCanvas");
}

// Home menu pages.
enum class MENUBTN : int32_t {
  // Event, Challenge, Daily and Premium are each one higher here than in GameState (Event is 2
  // here, 1 there), so the two cannot be cast into each other.
  None = 0,
  Main = 1,
  Event = 2,
  Challenge = 3,
  Daily = 4,
  Premium = 5,
  kCount
};
constexpr auto NamesOf(MENUBTN) {
  return NameList<MENUBTN::None>("None", "Main", "Event", "Challenge", "Daily", "Premium");
}

enum class EventTheme : int32_t {
  None = 0,
  Animal = 1,
  Toy = 2,
  Treasure = 3,
  Cartoon = 4,
  Food = 5,
  Vacation = 6,
  Number = 7,
  Flower = 8,
  Pig = 9,
  // One past the last theme, yet an ordinary named value: ToString gives "Count" for 10, while
  // kCount is 11 and has no name. A new theme goes before it and moves it up.
  Count = 10,
  kCount
};
constexpr auto NamesOf(EventTheme) {
  return NameList<EventTheme::None>("None", "Animal", "Toy", "Treasure", "Cartoon", "Food",
                                    "Vacation", "Number", "Flower", "Pig", "Count");
}

// Count = 4 also needs a name, so the list has five entries for three challenges.
enum class ChallengeType : int32_t { None = 0, Cat = 1, Ninja = 2, Ghost = 3, Count = 4, kCount };
constexpr auto NamesOf(ChallengeType) {
  return NameList<ChallengeType::None>("None", "Cat", "Ninja", "Ghost", "Count");
}

enum class LimitMissionType : int32_t {
  None = 0,
  Balloon = 1,
  Gemstone = 2,
  Hamster = 3,
  Count = 4,
  kCount
};
constexpr auto NamesOf(LimitMissionType) {
  return NameList<LimitMissionType::None>("None", "Balloon", "Gemstone", "Hamster", "Count");
}

enum class DailyType : int32_t {
  None = 0,
  Day1 = 1,
  Day2 = 2,
  Day3 = 3,
  Day4 = 4,
  Day5 = 5,
  Day6 = 6,
  // An upper bound for the day values, not the number of days: None takes 0 and the days run from
  // 1 to 6.
  Count = 7,
  kCount
};
constexpr auto NamesOf(DailyType) {
  return NameList<DailyType::None>("None", "Day1", "Day2", "Day3", "Day4", "Day5", "Day6", "Count");
}

// Several names also occur in EventTheme with other numbers: Toy is 6 here and 2 there, Food 3 and
// 5, Animal 8 and 1. Convert by name, not by value.
enum class CollectType : int32_t {
  None = 0,
  Flowers = 1,
  Character = 2,
  Food = 3,
  Fruit = 4,
  Clothing = 5,
  Toy = 6,
  Insect = 7,
  Animal = 8,
  Cat = 9,
  kCount
};
constexpr auto NamesOf(CollectType) {
  return NameList<CollectType::None>("None", "Flowers", "Character", "Food", "Fruit", "Clothing",
                                     "Toy", "Insect", "Animal", "Cat");
}

enum class EventState : int32_t { None = 0, Start = 1, WaitStart = 2, End = 3, kCount };
constexpr auto NamesOf(EventState) {
  return NameList<EventState::None>("None", "Start", "WaitStart", "End");
}

// Language.
enum class LocalizationType : int32_t {
  // Numbering starts at 1000, so kCount is 1016 and not the number of languages; that is 1016 -
  // 1000 = 16. ToString subtracts the same base: ja = 1010 reads index 10.
  zh_cn = 1000,
  en = 1001,
  zh = 1002,
  es = 1003,
  de = 1004,
  fr = 1005,
  it = 1006,
  pt = 1007,
  id = 1008,
  th = 1009,
  ja = 1010,
  ms = 1011,
  ru = 1012,
  pl = 1013,
  tr = 1014,
  ko = 1015,
  kCount
};
constexpr auto NamesOf(LocalizationType) {
  return NameList<LocalizationType::zh_cn>("zh_cn", "en", "zh", "es", "de", "fr", "it", "pt", "id",
                                           "th", "ja", "ms", "ru", "pl", "tr", "ko");
}

enum class SkeletalState : int32_t { Idle = 0, ShowTime = 1, StandTime = 2, kCount };
constexpr auto NamesOf(SkeletalState) {
  return NameList<SkeletalState::Idle>("Idle", "ShowTime", "StandTime");
}

// Console text decorations.
enum class Colors : int32_t {
  aqua = 0,
  black = 1,
  blue = 2,
  brown = 3,
  cyan = 4,
  darkblue = 5,
  fuchsia = 6,
  green = 7,
  grey = 8,
  lightblue = 9,
  lime = 10,
  magenta = 11,
  maroon = 12,
  navy = 13,
  olive = 14,
  purple = 15,
  red = 16,
  silver = 17,
  teal = 18,
  white = 19,
  yellow = 20,
  kCount
};
// The spelling is repeated by hand. Renaming only the enumerator still compiles, and ToString goes
// on returning the old word.
constexpr auto NamesOf(Colors) {
  return NameList<Colors::aqua>("aqua", "black", "blue", "brown", "cyan", "darkblue", "fuchsia",
                                "green", "grey", "lightblue", "lime", "magenta", "maroon", "navy",
                                "olive", "purple", "red", "silver", "teal", "white", "yellow");
}

// Zero is not a declared value, so a zero-initialised variable is neither kind and ToString gives
// empty text for it.
enum class ShowRewardType : int32_t { normal = 1, adaptive = 2, kCount };
constexpr auto NamesOf(ShowRewardType) {
  return NameList<ShowRewardType::normal>("normal", "adaptive");
}

// Starts at 1 as well: COIN = 2 reads index 1 of its name list.
enum class ShopMoneyType : int32_t { USD = 1, COIN = 2, kCount };
constexpr auto NamesOf(ShopMoneyType) { return NameList<ShopMoneyType::USD>("USD", "COIN"); }

enum class PurchaseType : int32_t { Shop = 0, kCount };
constexpr auto NamesOf(PurchaseType) { return NameList<PurchaseType::Shop>("Shop"); }

// Every member is static, so no object is needed. The constexpr numbers can be used in constant
// expressions; the strings and tables are objects, declared inline so that all files including
// this header share one of each.
class GameDefine {
 public:
  // Fixed constants.
  static inline const std::string TimeFormat = "dd/MM/yyyy HH:mm:ss";
  static constexpr float SingleAreaWidth = 10.8f;
  static constexpr float SingleAreaHeigh = 16.8f;
  static constexpr int32_t RedTime = 10;
  static constexpr int32_t CompassTime = 15;
  static constexpr int32_t CoinLevelTarget = 200;
  static constexpr int32_t ToolCoinPrice = 150;
  static constexpr float DailyTitleHight = 110;
  static constexpr int32_t MatchPopLevel = 4;
  static constexpr int32_t DailyBonusMaxDay = 7;
  static constexpr int32_t DailyBonusRefreshHour = 4;
  static constexpr int32_t FindBoxRefreshHour = 4;
  static constexpr int32_t MissionUnlockLevel = 2;
  static inline const std::string CoinItemID = "1001";
  static inline const std::string ThemeRuleBg = "Rule_Bg";
  static constexpr float InterstitialAdsDeltaTimeInClass = 100;
  static constexpr float InterstitialAdsMaxTimeInEvent = 60;
  static constexpr float AdsMaxBufferTime = 10;
  static constexpr float AdsAddDeltaBufferTime = 2;
  static constexpr int32_t MaxDailyGrayShowTypes = 5;
  static constexpr int32_t RateDeltaItemNum = 25;
  static constexpr int32_t RateDeltaADTime = 35;
  static constexpr int32_t DoubleRewardNum = 2;
  static constexpr int32_t DoubleCoinRewardNum = 5;
  static constexpr int32_t FindCoinDailyTimes = 5;
  static constexpr int32_t FindSingleCoinReward = 5;
  static constexpr int32_t FindVideoCoinReward = 50;
  // The same text is the second entry of FindCoinNames; change both together.
  static inline const std::string FindCoinVideoName = "FindCoin_Video";
  static constexpr int32_t PremiumSaleTime = 10;
  static constexpr int32_t PremiumPrice = 5000;
  static constexpr int32_t VideoCoinAdd = 100;
  static constexpr int32_t VideoCoinMaxTimes = 3;
  static constexpr int32_t ChallengeResultAddCoin = 40;
  static constexpr int32_t DailyResultAddCoin = 40;
  static constexpr int32_t LimitMissionTime = 5;
  static constexpr int32_t ClassResultAddCoin = 20;
  static constexpr int32_t SelectSortLayer = 2000;
  static constexpr int32_t ToolsAddTime = 30;
  static constexpr int32_t MatchMaxSelectCount = 3;
  static constexpr float DeltaShowToolTipsTime2 = 11;
  static constexpr float DeltaShowToolVideoTime = 30;
  static constexpr float ToolVideoTime = 10;
  static inline const std::string ToolVideoRewardID = "2001";
  static constexpr int32_t ToolVideoRewardCount = 2;
  static constexpr int32_t MaxLife = 5;
  static constexpr float MissDeltaTime = 1.0f;
  static constexpr float ComboDeltaTime = 2.5f;
  static constexpr int32_t CatShowAdMinLevel = 10;
  static constexpr int32_t BackDeltaTimeShowInterAds = 120;

  // Static values and tables.
  static inline const engine::Vec2 ImageMinSize{90, 90};
  static inline const engine::Vec2 ImageMaxSize{100, 100};
  static inline const int32_t AdsFirstItemCount = 163;
  static inline const float AdsDeltaTime1 = 120;
  static inline const int32_t AdsDeltaFindItem1 = 3;
  static inline const float AdsDeltaTime2 = 180;
  static inline const int32_t AdsDeltaFindItem2 = 2;
  // The two maximum and minimum pairs hold equal numbers but are separate constants, so changing
  // one pair leaves the other as it is.
  static inline const float AdsMaxDeltaTime = 180;
  static inline const float AdsMinDeltaTime = 90;
  static inline const float AdsMaxDeltaTime2 = 180;
  static inline const float AdsMinDeltaTime2 = 90;
  static inline const std::vector<int32_t> DailyBox{5, 15, 30};
  // Twelve consecutive numbers held as text: index 0 is "900008" and index 11 is "900019", so a
  // month counted from 1 needs 1 subtracted.
  static inline const std::vector<std::string> MonthNames{"900008", "900009", "900010", "900011",
                                                          "900012", "900013", "900014", "900015",
                                                          "900016", "900017", "900018", "900019"};
  // Entry i belongs to the threshold AreaUnlockItems[i]. GetUnlockArea reads entry 0 without a
  // check, so the table must not be empty, and it stops at the shorter of the two tables, so a
  // threshold without an entry here adds nothing to its result.
  static inline const std::vector<std::string> LevelMapArea{"1-1#2-2", "1-3#2-4", "3-1#4-2",
                                                            "3-3#4-4"};
  // The number in a name is one more than its index: index 1 is "Area2".
  static inline const std::vector<std::string> MapAreaNames{"", "Area2", "Area3", "Area4"};
  // Find counts at which the areas open. They must ascend, because the searches stop at the first
  // entry that decides. The leading 0 keeps the first area open from the start. With 60 finds the
  // current index is 2 and the next target is 100.
  static inline const std::vector<int32_t> AreaUnlockItems{0, 20, 50, 100};
  static inline const std::vector<std::string> FindCoinNames{"FindCoin_Single", "FindCoin_Video"};
  static inline const std::vector<int32_t> FindCoinCount{4, 3};
  static inline const float ClickDeltaTime = 0.2f;
  static inline const engine::Vec2 CatMapSize{40.96f, 40.96f};
  // Channels are given on the 0 to 255 scale and divided down, 250 / 255.0f being about 0.98. The
  // float divisor matters: 250 / 255 in integers would be 0.
  static inline const engine::Color FindCatColor{250 / 255.0f, 152 / 255.0f, 60 / 255.0f, 1};
  static inline const engine::Color DarkColor{253 / 255.0f, 237 / 255.0f, 221 / 255.0f, 1};
  static inline const std::vector<int32_t> CatRateLevel{7, 37, 69};

  // Set at run time; 0 until then.
  // By the banner area when it lays itself out.
  static inline engine::Resettable<float> BannerHeight = 0;
  // Idle seconds before the level screen's first tool tip; the level screen sets it per mode.
  static inline engine::Resettable<float> DeltaShowToolTipsTime = 30;
  // Rows of LevelData, when the home page shows.
  static inline engine::Resettable<int32_t> MaxLevel = 0;
  // Rows of CatLevelData, with the cat mode on.
  static inline engine::Resettable<int32_t> MaxCatLevel = 0;

  // Map areas, from the find count on the map.
  static std::string GetNextAreaStr(int32_t findcount);
  // Returns the first threshold strictly above findcount, so 20 finds already aim at 50. From 100
  // on no threshold is left and allcount is returned unchanged.
  static int32_t GetTargetCount(int32_t findcount, int32_t allcount);
  // Index of the highest open area: 19 gives 0, 20 gives 1, and 100 or more gives 3. A negative
  // count also gives 0.
  static int32_t GetInArea(int32_t findcount);
  // Joins the entries of all open areas with "|": 20 finds give "1-1#2-2|1-3#2-4". The first entry
  // is present for any count.
  static std::string GetUnlockArea(int32_t findcount);
  // Gives an index only when findcount equals a threshold: 50 gives 2, 51 gives -1. Zero gives -1
  // too, since the first area is not unlocked by finding. A count that jumps past a threshold is
  // not noticed.
  static int32_t GetUnlockAreaIndex(int32_t findcount);

  // True only for the exact levels in CatRateLevel: 37 yes, 38 no. Nothing is remembered, so
  // asking again at the same level gives the same answer.
  static bool NeedShowRateCat(int32_t level);
  // Parallel downloads for this device.
  static int32_t GetDownloadThread();
  // Stored-key name of a map's record.
  static std::string GetMapSaveName(const std::string& map);
  // Called once the remote configuration is read; nothing to do yet.
  static void ConfigInitAdInfo(const ConfigData& data);

  // The text of a localization key (the key itself is the default text). Until the
  // localization service installs its lookup, the key is the text.
  using TextLookup = std::function<std::string(const std::string& key)>;
  // Replaces the lookup installed before; an empty function brings back the key as text. The
  // function is kept after the call, so whatever it refers to must live as long as it can be used.
  static void SetTextLookup(TextLookup lookup);
};

}  // namespace game
