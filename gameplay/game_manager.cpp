#include "gameplay/game_manager.h"

#include <algorithm>
#include <string>

#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_levels.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"

namespace game {

void GameManager::PreLoadData() {
  curLevelSortList.reset();
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string& key = PrefsConstantVar::LevelSortData;
  std::string stored = prefs->GetValueString(key, "");
  if (!stored.empty() && stored != "null") {
    auto list = MessageParser::ParseMessage<std::vector<int32_t>>(stored, false, key);
    if (list) {
      curLevelSortList = std::move(*list);
      return;
    }
    // Not a list (the identity text of an earlier start, or damage): rebuild it.
    prefs->RemoveKey(key);
  }
  if (auto row = DataManager::GetLevelSortDataByID(1)) {
    if (const std::vector<int32_t>* sort = row->GetLevelSort()) {
      curLevelSortList = *sort;
      prefs->SetValueString(key, MessageParser::ParseToString(*sort), true);
      return;
    }
  }
  prefs->SetValueString(key, "1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#18#19#20", true);
}

int32_t GameManager::GetLevelID(int32_t levelid) const {
  if (curLevelSortList && levelid >= 1 && curLevelSortList->size() >= static_cast<size_t>(levelid))
    return (*curLevelSortList)[static_cast<size_t>(levelid - 1)];
  return levelid;
}

bool GameManager::CanShowBanner() {
  return UserInfor::ForceShowBanner() || UserInfor::CatLevel() > 9;
}

bool GameManager::FirstPlayLevel() const {
  if (curMapInfo.FindLevel <= 0) return true;
  return curLevelData && curLevelData->ID == GetLevelID(UserInfor::Level());
}

bool GameManager::FirstPlayFindLevel() const {
  // The map record and level row stay while other modes run: the mode decides first.
  return curGameType == GameType::Find && !IsInPremium && FirstPlayLevel();
}

std::vector<MapItemInfo> GameManager::GetTargetCountItems(std::vector<MapItemInfo>& items,
                                                          int32_t findcount) {
  Tools::Shuffle(items);
  const size_t n = std::min(items.size(), static_cast<size_t>(std::max(0, findcount)));
  return std::vector<MapItemInfo>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<MapItemInfo> GameManager::GetTargetCountItemsByLimitTypes(
    std::vector<MapItemInfo>& items, int32_t findcount, int32_t LimitTypes) {
  Tools::Shuffle(items);
  std::vector<MapItemInfo> taken;
  std::vector<std::string> names;
  for (const MapItemInfo& item : items) {
    if (static_cast<int32_t>(taken.size()) >= findcount) break;
    const bool known = std::find(names.begin(), names.end(), item.itemName) != names.end();
    if (!known && static_cast<int32_t>(names.size()) >= LimitTypes) continue;
    if (!known) names.push_back(item.itemName);
    taken.push_back(item);
  }
  return taken;
}

}  // namespace game
