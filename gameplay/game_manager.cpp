#include "gameplay/game_manager.h"

#include <string>

#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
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

}  // namespace game
