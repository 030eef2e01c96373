/*
 * Fills the start popup according to the game mode: ShowUI opens the base popup, then hands over
 * to one method for Coin, Challenge or Daily. Each of these switches the layout groups, then
 * writes the title and the rules with the time limit as {0} and the count as {1}. The Coin path
 * also changes the saved map record, so ShowUI must run once for each level opening. In other
 * modes the popup opens with the template's content.
 */
#include "screens/ui_start_info.h"

#include "engine/data/format.h"
#include "engine/world/assets.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"

namespace game {

namespace {

// The numbering is fixed by the arguments: {0} is the seconds and {1} the number of items, though
// the sentence names the items first. A translated rule has to use the same numbers.
constexpr const char* kRuleDefault =
    "Find <color=#ff637d>{1}</color> xxxxx in <color=#ff637d>{0}</color> seconds!";

void Write(const engine::Ref<engine::Text>& text, const std::string& message) {
  if (text) ExpandMethod::SetText(text.Get(), message);
}

std::string Key(const std::string& key) { return StrDictionary::GetDictionaryString(key, key); }

}  // namespace

void UIStartInfo::ShowUI() {
  UIBase::ShowUI();
  GameManager* gm = GameManager::Instance();
  // A missing GameManager counts as None and ends in the default case, which is why the three mode
  // methods can use it without a null check of their own.
  switch (gm ? gm->curGameType : GameType::None) {
    case GameType::Coin:
      ShowCoin();
      break;
    case GameType::Challenge:
      ShowChallenge();
      break;
    case GameType::Daily:
      ShowDaily();
      break;
    default:
      break;  // no other mode has rules to tell
  }
}

void UIStartInfo::ShowCoin() {
  Tools::SetGroupState(CoinGroup.Get(), true);
  Tools::SetGroupState(OtherGroup.Get(), false);
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  const int32_t coins = map ? map->AllCoinCount : 0;
  const int32_t limit = map && map->curMapLevelData ? map->curMapLevelData->limitTime : 0;
  LevelController* levels = LevelController::Instance();
  if (gm->curLevelData && levels) {
    // Every opening for a Coin level counts one more coin level on the map.
    SingleMapInfo info = levels->GetMapInfo(*gm->curLevelData);
    info.CoinLevel += 1;
    levels->SaveMapInfo(*gm->curLevelData, info);
    // The running copy is replaced together with the saved one, so both hold the same count: a
    // stored 4 becomes 5 in each.
    gm->curMapInfo = info;
  } else {
    PVLog::LogError("Coin start popup: no level record to count the coin level on");
  }
  Write(titleText, StrDictionary::GetDictionaryString("500005", "Bonus"));
  Write(infoText,
        StrDictionary::GetDictionaryString(
            "500006",
            "Find <color=#ff637d>{1}</color> gold coins in <color=#ff637d>{0}</color> seconds!",
            limit, coins));
}

void UIStartInfo::ShowChallenge() {
  Tools::SetGroupState(CoinGroup.Get(), false);
  Tools::SetGroupState(OtherGroup.Get(), true);
  Tools::SetGroupState(OtherInfoGroup.Get(), true);
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  const std::shared_ptr<ChallengeTypeData>& type = gm->curChallengeTypeData;
  if (!type) PVLog::LogError("Challenge start popup: no challenge type");
  SetItemPicture(FindItemImage.Get(), type ? type->mFindIcon.str() : std::string());
  SetItemPicture(OtherImage.Get(), GameDefine::ThemeRuleBg);
  Write(FindItemText, type ? Key(type->mFindName) : std::string());
  // The challenge level is counted from 0 and shown from 1, so curChallengeLevel 0 under the title
  // Fruit gives "Fruit - 1".
  Write(titleText, engine::Format("{0} - {1}", type ? Key(type->mTitle) : std::string(),
                                  gm->curChallengeLevel + 1));
  Write(infoText,
        StrDictionary::GetDictionaryString(type ? type->mRuleDec : "", kRuleDefault,
                                           map ? map->limitTime : 0, map ? map->AllCount : 0));
}

void UIStartInfo::ShowDaily() {
  Tools::SetGroupState(CoinGroup.Get(), false);
  Tools::SetGroupState(OtherGroup.Get(), true);
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  const std::shared_ptr<DailyLevelData>& day = gm->curDailyData;
  if (!day) PVLog::LogError("Daily start popup: no calendar level");
  // On a gray level the find group is hidden, so its picture and text are left alone. A missing
  // calendar level takes the other branch, where the empty name keeps the template's picture and
  // the text is blanked.
  if (day && day->NeedGray()) {
    Tools::SetGroupState(OtherInfoGroup.Get(), false);
  } else {
    Tools::SetGroupState(OtherInfoGroup.Get(), true);
    SetItemPicture(FindItemImage.Get(), day ? day->mFindIcon.str() : std::string());
    Write(FindItemText, day ? Key(day->mFindName) : std::string());
  }
  SetItemPicture(OtherImage.Get(), GameDefine::ThemeRuleBg);
  Write(titleText, day ? Key(day->mTitle) : std::string());
  Write(infoText,
        StrDictionary::GetDictionaryString(day ? day->mRuleDec : "", kRuleDefault,
                                           map ? map->limitTime : 0, map ? map->AllCount : 0));
}

void UIStartInfo::SetItemPicture(engine::Image* image, const std::string& name) {
  if (!image) return;
  if (name.empty()) return;
  MapController* map = MapController::Instance();
  engine::SpritePtr sprite = map ? map->GetItemSprite(name) : nullptr;
  // Not in the level's set: the interface art of that name, else the template's picture.
  if (!sprite) sprite = engine::Assets::FindSprite(name);
  if (!sprite) {
    PVLog::LogWarning("Start popup: no picture " + name);
    return;
  }
  image->SetSprite(sprite);
  // The native size is that of the sprite now set, so this has to follow SetSprite.
  image->SetNativeSize();
}

}  // namespace game
