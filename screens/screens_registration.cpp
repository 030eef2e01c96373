#include "screens/screens_registration.h"

#include "engine/content/object_template.h"
#include "screens/compass_tool.h"
#include "screens/find_peo_item.h"
#include "screens/find_ui_item.h"
#include "screens/level_panels.h"
#include "screens/tools_video_item.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_time_out.h"

namespace game {

void RegisterScreensComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIGamePlay>("UIGamePlay");
  ComponentRegistry::Register<FindPeoItem>("FindPeoItem");
  ComponentRegistry::Register<CompassTool>("CompassTool");
  ComponentRegistry::Register<ToolsVideoItem>("ToolsVideoItem");
  ComponentRegistry::Register<UIBuyTool>("UIBuyTool");
  ComponentRegistry::Register<UITimeOut>("UITimeOut");
  ComponentRegistry::Register<UILifeOut>("UILifeOut");
  ComponentRegistry::Register<UIFindCoin>("UIFindCoin");
  ComponentRegistry::Register<UIMatchPop>("UIMatchPop");
  InstallLevelPopupHooks();
  ComponentRegistry::Register<FindUIItem>("FindUIItem");
  // The level screen drives its strip cells through these.
  FindUIItem::InstallLevelScreenParts();
}

}  // namespace game
