#include "foundation/game_define.h"

#include "foundation/api_level.h"
#include "foundation/quality_manager.h"

namespace game {

std::string_view ToString(GameType value) {
  switch (value) {
    case GameType::None:
      return "None";
    case GameType::Find:
      return "Find";
    case GameType::Match:
      return "Match";
    case GameType::Coin:
      return "Coin";
    case GameType::Event:
      return "Event";
    case GameType::Challenge:
      return "Challenge";
    case GameType::Daily:
      return "Daily";
    case GameType::LimitMission:
      return "LimitMission";
    case GameType::FindCat:
      return "FindCat";
  }
  return {};
}

std::string_view ToString(GameState value) {
  switch (value) {
    case GameState::Home:
      return "Home";
    case GameState::Event:
      return "Event";
    case GameState::Challenge:
      return "Challenge";
    case GameState::Daily:
      return "Daily";
    case GameState::Premium:
      return "Premium";
    case GameState::InGame:
      return "InGame";
    case GameState::FinishGame:
      return "FinishGame";
  }
  return {};
}

std::string_view ToString(ToolType value) {
  switch (value) {
    case ToolType::None:
      return "None";
    case ToolType::Magnifier:
      return "Magnifier";
    case ToolType::Compass:
      return "Compass";
    case ToolType::AddTime:
      return "AddTime";
  }
  return {};
}

std::string_view ToString(ItemType value) {
  switch (value) {
    case ItemType::Coin:
      return "Coin";
    case ItemType::Magnifier:
      return "Magnifier";
    case ItemType::Compass:
      return "Compass";
    case ItemType::AddTime:
      return "AddTime";
    case ItemType::NormalItem:
      return "NormalItem";
    case ItemType::CollectItem:
      return "CollectItem";
  }
  return {};
}

std::string_view ToString(MissionType value) {
  switch (value) {
    case MissionType::ItemsInFind:
      return "ItemsInFind";
    case MissionType::ItemsInMatch:
      return "ItemsInMatch";
    case MissionType::FinishChallenge:
      return "FinishChallenge";
    case MissionType::FinishDaily:
      return "FinishDaily";
    case MissionType::FinishEvent:
      return "FinishEvent";
    case MissionType::FinishCoin:
      return "FinishCoin";
    case MissionType::FinishMissing:
      return "FinishMissing";
    case MissionType::UseMagnifier:
      return "UseMagnifier";
    case MissionType::UseCompass:
      return "UseCompass";
    case MissionType::GetCoin:
      return "GetCoin";
    case MissionType::FindCat:
      return "FindCat";
  }
  return {};
}

std::string_view ToString(UIGroupType value) {
  switch (value) {
    case UIGroupType::BaseRoot:
      return "BaseRoot";
    case UIGroupType::UIRoot:
      return "UIRoot";
    case UIGroupType::UIEffect:
      return "UIEffect";
    case UIGroupType::TopPop:
      return "TopPop";
    case UIGroupType::TipsPop:
      return "TipsPop";
    case UIGroupType::LoadWaitCanvas:
      return "LoadWaitCanvas";
  }
  return {};
}

std::string_view ToString(MENUBTN value) {
  switch (value) {
    case MENUBTN::None:
      return "None";
    case MENUBTN::Main:
      return "Main";
    case MENUBTN::Event:
      return "Event";
    case MENUBTN::Challenge:
      return "Challenge";
    case MENUBTN::Daily:
      return "Daily";
    case MENUBTN::Premium:
      return "Premium";
  }
  return {};
}

std::string_view ToString(EventTheme value) {
  switch (value) {
    case EventTheme::None:
      return "None";
    case EventTheme::Animal:
      return "Animal";
    case EventTheme::Toy:
      return "Toy";
    case EventTheme::Treasure:
      return "Treasure";
    case EventTheme::Cartoon:
      return "Cartoon";
    case EventTheme::Food:
      return "Food";
    case EventTheme::Vacation:
      return "Vacation";
    case EventTheme::Number:
      return "Number";
    case EventTheme::Flower:
      return "Flower";
    case EventTheme::Pig:
      return "Pig";
    case EventTheme::Count:
      return "Count";
  }
  return {};
}

std::string_view ToString(ChallengeType value) {
  switch (value) {
    case ChallengeType::None:
      return "None";
    case ChallengeType::Cat:
      return "Cat";
    case ChallengeType::Ninja:
      return "Ninja";
    case ChallengeType::Ghost:
      return "Ghost";
    case ChallengeType::Count:
      return "Count";
  }
  return {};
}

std::string_view ToString(LimitMissionType value) {
  switch (value) {
    case LimitMissionType::None:
      return "None";
    case LimitMissionType::Balloon:
      return "Balloon";
    case LimitMissionType::Gemstone:
      return "Gemstone";
    case LimitMissionType::Hamster:
      return "Hamster";
    case LimitMissionType::Count:
      return "Count";
  }
  return {};
}

std::string_view ToString(DailyType value) {
  switch (value) {
    case DailyType::None:
      return "None";
    case DailyType::Day1:
      return "Day1";
    case DailyType::Day2:
      return "Day2";
    case DailyType::Day3:
      return "Day3";
    case DailyType::Day4:
      return "Day4";
    case DailyType::Day5:
      return "Day5";
    case DailyType::Day6:
      return "Day6";
    case DailyType::Count:
      return "Count";
  }
  return {};
}

std::string_view ToString(CollectType value) {
  switch (value) {
    case CollectType::None:
      return "None";
    case CollectType::Flowers:
      return "Flowers";
    case CollectType::Character:
      return "Character";
    case CollectType::Food:
      return "Food";
    case CollectType::Fruit:
      return "Fruit";
    case CollectType::Clothing:
      return "Clothing";
    case CollectType::Toy:
      return "Toy";
    case CollectType::Insect:
      return "Insect";
    case CollectType::Animal:
      return "Animal";
    case CollectType::Cat:
      return "Cat";
  }
  return {};
}

std::string_view ToString(EventState value) {
  switch (value) {
    case EventState::None:
      return "None";
    case EventState::Start:
      return "Start";
    case EventState::WaitStart:
      return "WaitStart";
    case EventState::End:
      return "End";
  }
  return {};
}

std::string_view ToString(LocalizationType value) {
  switch (value) {
    case LocalizationType::zh_cn:
      return "zh_cn";
    case LocalizationType::en:
      return "en";
    case LocalizationType::zh:
      return "zh";
    case LocalizationType::es:
      return "es";
    case LocalizationType::de:
      return "de";
    case LocalizationType::fr:
      return "fr";
    case LocalizationType::it:
      return "it";
    case LocalizationType::pt:
      return "pt";
    case LocalizationType::id:
      return "id";
    case LocalizationType::th:
      return "th";
    case LocalizationType::ja:
      return "ja";
    case LocalizationType::ms:
      return "ms";
    case LocalizationType::ru:
      return "ru";
    case LocalizationType::pl:
      return "pl";
    case LocalizationType::tr:
      return "tr";
    case LocalizationType::ko:
      return "ko";
  }
  return {};
}

std::string_view ToString(SkeletalState value) {
  switch (value) {
    case SkeletalState::Idle:
      return "Idle";
    case SkeletalState::ShowTime:
      return "ShowTime";
    case SkeletalState::StandTime:
      return "StandTime";
  }
  return {};
}

std::string_view ToString(Colors value) {
  switch (value) {
    case Colors::aqua:
      return "aqua";
    case Colors::black:
      return "black";
    case Colors::blue:
      return "blue";
    case Colors::brown:
      return "brown";
    case Colors::cyan:
      return "cyan";
    case Colors::darkblue:
      return "darkblue";
    case Colors::fuchsia:
      return "fuchsia";
    case Colors::green:
      return "green";
    case Colors::grey:
      return "grey";
    case Colors::lightblue:
      return "lightblue";
    case Colors::lime:
      return "lime";
    case Colors::magenta:
      return "magenta";
    case Colors::maroon:
      return "maroon";
    case Colors::navy:
      return "navy";
    case Colors::olive:
      return "olive";
    case Colors::purple:
      return "purple";
    case Colors::red:
      return "red";
    case Colors::silver:
      return "silver";
    case Colors::teal:
      return "teal";
    case Colors::white:
      return "white";
    case Colors::yellow:
      return "yellow";
  }
  return {};
}

std::string_view ToString(ShowRewardType value) {
  switch (value) {
    case ShowRewardType::normal:
      return "normal";
    case ShowRewardType::adaptive:
      return "adaptive";
  }
  return {};
}

std::string_view ToString(ShopMoneyType value) {
  switch (value) {
    case ShopMoneyType::USD:
      return "USD";
    case ShopMoneyType::COIN:
      return "COIN";
  }
  return {};
}

std::string_view ToString(PurchaseType value) {
  switch (value) {
    case PurchaseType::Shop:
      return "Shop";
  }
  return {};
}

namespace {

GameDefine::TextLookup& Lookup() {
  static GameDefine::TextLookup lookup;
  return lookup;
}

std::string AreaText(const std::string& key) { return Lookup() ? Lookup()(key) : key; }

}  // namespace

void GameDefine::SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

std::string GameDefine::GetNextAreaStr(int32_t findcount) {
  const int32_t last = static_cast<int32_t>(AreaUnlockItems.size()) - 1;
  for (int32_t i = last; i >= 0; --i) {
    if (AreaUnlockItems[i] <= findcount) return AreaText(i < last ? "300001" : "300002");
  }
  return {};
}

int32_t GameDefine::GetTargetCount(int32_t findcount, int32_t allcount) {
  for (int32_t threshold : AreaUnlockItems) {
    if (threshold > findcount) return threshold;
  }
  return allcount;
}

int32_t GameDefine::GetInArea(int32_t findcount) {
  const int32_t count = static_cast<int32_t>(AreaUnlockItems.size());
  for (int32_t i = 1; i < count; ++i) {
    if (AreaUnlockItems[i] > findcount) return i - 1;
  }
  return count - 1;
}

std::string GameDefine::GetUnlockArea(int32_t findcount) {
  std::string cells = LevelMapArea[0];
  for (size_t i = 1; i < AreaUnlockItems.size() && i < LevelMapArea.size(); ++i) {
    if (AreaUnlockItems[i] <= findcount) cells += "|" + LevelMapArea[i];
  }
  return cells;
}

int32_t GameDefine::GetUnlockAreaIndex(int32_t findcount) {
  for (size_t i = 1; i < AreaUnlockItems.size(); ++i) {
    if (AreaUnlockItems[i] == findcount) return static_cast<int32_t>(i);
  }
  return -1;
}

bool GameDefine::NeedShowRateCat(int32_t level) {
  for (int32_t l : CatRateLevel) {
    if (l == level) return true;
  }
  return false;
}

int32_t GameDefine::GetDownloadThread() {
  if (GetAPILevel() < 20) return 1;
  const int32_t quality = static_cast<int32_t>(QualityManager::CurrentQuality());
  if (quality <= static_cast<int32_t>(Quality::Low)) return 3;
  if (quality <= static_cast<int32_t>(Quality::Medium)) return 5;
  return 10;
}

std::string GameDefine::GetMapSaveName(const std::string& map) { return "Map_" + map; }

void GameDefine::ConfigInitAdInfo(const ConfigData& /*data*/) {}

}  // namespace game
