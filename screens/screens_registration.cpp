#include "screens/screens_registration.h"

#include "engine/anim/animated_properties.h"
#include "engine/content/object_template.h"
#include "screens/compass_tool.h"
#include "screens/find_peo_item.h"
#include "screens/find_ui_item.h"
#include "screens/item_ui.h"
#include "screens/level_panels.h"
#include "screens/level_popups.h"
#include "screens/mission_item.h"
#include "screens/mission_menu_item.h"
#include "screens/show_reward_ui.h"
#include "screens/tools_video_item.h"
#include "screens/ui_box.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_mission.h"
#include "screens/ui_new_area.h"
#include "screens/ui_reward_tips_pop.h"
#include "screens/ui_start_gray_info.h"
#include "screens/ui_start_info.h"
#include "screens/ui_time_out.h"
#include "screens/video_slider_ui.h"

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
  ComponentRegistry::Register<VideoSliderUI>("VideoSliderUI");
  // The slider's "Play" clip swings its needle value.
  engine::AnimatedProperties::RegisterFields<VideoSliderUI>("VideoSliderUI");
  ComponentRegistry::Register<ItemUI>("ItemUI");
  ComponentRegistry::Register<ShowRewardUI>("ShowRewardUI");
  ComponentRegistry::Register<UIRewardTipsPop>("UIRewardTipsPop");
  ComponentRegistry::Register<UIBox>("UIBox");
  ComponentRegistry::Register<UIStartInfo>("UIStartInfo");
  ComponentRegistry::Register<UIStartGrayInfo>("UIStartGrayInfo");
  ComponentRegistry::Register<UINewArea>("UINewArea");
  LevelPopups::InstallHooks();
  ComponentRegistry::Register<UIMission>("UIMission");
  ComponentRegistry::Register<MissionItem>("MissionItem");
  ComponentRegistry::Register<MissionMenuItem>("MissionMenuItem");
  UIMission::InstallHooks();
}

}  // namespace game
