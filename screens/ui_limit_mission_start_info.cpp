/*
 * Fills the rules popup whenever it opens, taking its wording from the current limit mission and
 * its numbers from MapController, after the base class has shown it.
 */
#include "screens/ui_limit_mission_start_info.h"

#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_modes.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "screens/ui_start_info.h"

namespace game {

void UILimitMissionStartInfo::ShowUI() {
  UIBase::ShowUI();
  UIStartInfo::SetItemPicture(OtherImage.Get(), GameDefine::ThemeRuleBg);
  GameManager* gm = GameManager::Instance();
  const LimitMissionData* mission = gm ? gm->curLimitMissionData.get() : nullptr;
  if (!mission) PVLog::LogError("Limit mission rules: no current limit mission");
  MapController* map = MapController::Instance();
  // With no mission both keys are empty and the popup still opens; the error is just logged.
  const std::string title = mission ? mission->mTitle.str() : std::string();
  const std::string rule = mission ? mission->mRuleDec.str() : std::string();
  if (titleText) ExpandMethod::SetText(titleText.Get(), StrDictionary::GetDictionaryString(title, title));
  // The time limit goes in first and the item count second: limitTime 90 and AllCount 30 pass 90,
  // 30, and no map passes 0, 0.
  if (infoText)
    ExpandMethod::SetText(infoText.Get(),
                          StrDictionary::GetDictionaryString(rule, rule, map ? map->limitTime : 0,
                                                             map ? map->AllCount : 0));
}

}  // namespace game
