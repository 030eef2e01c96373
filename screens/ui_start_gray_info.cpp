/*
 * Opens the start popup of a gray Daily level and writes its title and rules from the current
 * calendar level. The rule text takes limitTime as {0} and AllCount as {1}, so values of 60 and 12
 * read as 12 items within 60 seconds. Without a calendar level it logs an error and falls back to
 * the default sentence.
 */
#include "screens/ui_start_gray_info.h"

#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_modes.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"

namespace game {

void UIStartGrayInfo::ShowUI() {
  UIBase::ShowUI();
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  const DailyLevelData* day = gm ? gm->curDailyData.get() : nullptr;
  if (!day) PVLog::LogError("Gray start popup: no calendar level");
  const std::string title = day ? day->mTitle.str() : std::string();
  if (titleText)
    ExpandMethod::SetText(titleText.Get(), StrDictionary::GetDictionaryString(title, title));
  if (infoText)
    ExpandMethod::SetText(
        infoText.Get(),
        StrDictionary::GetDictionaryString(
            day ? day->mRuleDec : "",
            "Light up <color=#4670d0>{1}</color>\nitems within <color=#4670d0>{0}</color> seconds!",
            map ? map->limitTime : 0, map ? map->AllCount : 0));
}

}  // namespace game
