/*
 * Registers the screen components with the engine's registry, each under a text key equal to its
 * class name, and runs the installers that link screens to other parts of the game. Registration
 * makes a type creatable by name; an installer instead fills slots or hooks that other code calls
 * later. All of it happens in one call without branches. A new screen component needs its header
 * included above and a Register line below, plus an installer call if other code must reach it.
 */
#include "screens/screens_registration.h"

#include "engine/anim/animated_properties.h"
#include "engine/content/object_template.h"
#include "screens/collect_window_links.h"
#include "screens/compass_tool.h"
#include "screens/find_peo_item.h"
#include "screens/find_ui_item.h"
#include "screens/item_ui.h"
#include "screens/level_panels.h"
#include "screens/level_popups.h"
#include "screens/limit_mission_item.h"
#include "screens/menu_box_links.h"
#include "screens/mission_item.h"
#include "screens/mission_menu_item.h"
#include "screens/show_reward_ui.h"
#include "screens/tools_video_item.h"
#include "screens/ui_box.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_limit_mission.h"
#include "screens/ui_limit_mission_start_info.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_missing.h"
#include "screens/ui_mission.h"
#include "screens/find_box_item.h"
#include "screens/progress_box_info_item.h"
#include "screens/ui_progress_box.h"
#include "screens/ui_new_area.h"
#include "screens/ui_result.h"
#include "screens/ui_out_of_coin.h"
#include "screens/ui_premium_buy.h"
#include "screens/ui_reward_tips_pop.h"
#include "screens/ui_start_gray_info.h"
#include "screens/ui_start_info.h"
#include "screens/ui_store.h"
#include "screens/ui_time_out.h"
#include "screens/ui_tutorial.h"
#include "screens/video_slider_ui.h"
// Event pages, invitation, rules and sub-level pips.
#include "screens/event_ui_item.h"
#include "screens/event_ui_item_new.h"
#include "screens/sub_level_ui_item.h"
#include "screens/ui_event.h"
#include "screens/ui_event_new.h"
#include "screens/ui_event_pop.h"
#include "screens/ui_event_tips.h"
#include "screens/cat_box_slider_ui.h"
#include "screens/ui_cat_box.h"
#include "screens/ui_cat_result.h"
#include "screens/ui_event_result.h"

namespace game {

void RegisterScreensComponents() {
  using engine::ComponentRegistry;
  // The quoted key is what a template must spell to get this component. The compiler does not
  // check it against the class, so a typo shows up only when a template is loaded.
  ComponentRegistry::Register<UIGamePlay>("UIGamePlay");
  ComponentRegistry::Register<FindPeoItem>("FindPeoItem");
  ComponentRegistry::Register<CompassTool>("CompassTool");
  // The offer button's fill limits, 0.11 and 0.89, are among the fields this type exposes, so a
  // template can change the ring's range without a code change.
  ComponentRegistry::Register<ToolsVideoItem>("ToolsVideoItem");
  ComponentRegistry::Register<UIBuyTool>("UIBuyTool");
  ComponentRegistry::Register<UITimeOut>("UITimeOut");
  ComponentRegistry::Register<UILifeOut>("UILifeOut");
  ComponentRegistry::Register<UIFindCoin>("UIFindCoin");
  ComponentRegistry::Register<UIMatchPop>("UIMatchPop");
  // A free function, not a component: calls of this kind are handed no instance and so do not
  // depend on a screen being open.
  InstallLevelPopupHooks();
  ComponentRegistry::Register<FindUIItem>("FindUIItem");
  // This type needs two entries under the same key: this one lets templates create it, the next
  // lets animation clips write to its fields.
  ComponentRegistry::Register<VideoSliderUI>("VideoSliderUI");
  // The slider's "Play" clip swings its needle value.
  engine::AnimatedProperties::RegisterFields<VideoSliderUI>("VideoSliderUI");
  // These cells are the entries of a reward strip's ItemList. The strip in turn is the UIBox
  // popup's curRewardUI, so a complete box relies on this key, ShowRewardUI and UIBox.
  ComponentRegistry::Register<ItemUI>("ItemUI");
  ComponentRegistry::Register<ShowRewardUI>("ShowRewardUI");
  ComponentRegistry::Register<UIRewardTipsPop>("UIRewardTipsPop");
  ComponentRegistry::Register<UIBox>("UIBox");
  ComponentRegistry::Register<UIStartInfo>("UIStartInfo");
  ComponentRegistry::Register<UIStartGrayInfo>("UIStartGrayInfo");
  ComponentRegistry::Register<UINewArea>("UINewArea");
  LevelPopups::InstallHooks();
  ComponentRegistry::Register<UIResult>("UIResult");
  InstallResultHooks();
  // The coin shop, the out-of-coin popup and the premium page.
  ComponentRegistry::Register<UIStore>("UIStore");
  ComponentRegistry::Register<UIOutOfCoin>("UIOutOfCoin");
  InstallShopHooks();
  ComponentRegistry::Register<UIPremiumBuy>("UIPremiumBuy");
  InstallPremiumBuyHooks();
  // Event pages, invitation, rules and the level screen's sub-level pips.
  ComponentRegistry::Register<UIEventNew>("UIEventNew");
  // The plain and the "New" event types are separate classes with separate keys, for the pages as
  // for their items; a template gets exactly the one it names.
  ComponentRegistry::Register<UIEvent>("UIEvent");
  ComponentRegistry::Register<EventUIItemNew>("EventUIItemNew");
  ComponentRegistry::Register<EventUIItem>("EventUIItem");
  ComponentRegistry::Register<UIEventPop>("UIEventPop");
  ComponentRegistry::Register<UIEventTips>("UIEventTips");
  ComponentRegistry::Register<SubLevelUIItem>("SubLevelUIItem");
  // Assigns the PipInit and PipUpdate slots of UIGamePlay::Parts, replacing whatever they held.
  // Parts is used there without a test, so it must already be usable when this function runs.
  // Without this call the pips could still be created, but the level screen could not drive them
  // through those slots.
  SubLevelUIItem::InstallLevelScreenParts();
  // The event and cat level ends.
  ComponentRegistry::Register<UIEventResult>("UIEventResult");
  ComponentRegistry::Register<UICatResult>("UICatResult");
  ComponentRegistry::Register<CatBoxSliderUI>("CatBoxSliderUI");
  ComponentRegistry::Register<UICatBox>("UICatBox");
  UIEventResult::InstallHooks();
  UICatResult::InstallHooks();
  InstallCollectWindowLinks();
  MenuBoxLinks::Install();
  ComponentRegistry::Register<UIMission>("UIMission");
  ComponentRegistry::Register<MissionItem>("MissionItem");
  ComponentRegistry::Register<MissionMenuItem>("MissionMenuItem");
  UIMission::InstallHooks();
  ComponentRegistry::Register<FindBoxItem>("FindBoxItem");
  ComponentRegistry::Register<UIProgressBox>("UIProgressBox");
  // Each of these cells has an owner of type UIProgressBox, which is why the panel and its cell
  // are registered side by side.
  ComponentRegistry::Register<ProgressBoxInfoItem>("ProgressBoxInfoItem");
  FindBoxItem::InstallLevelScreenParts();
  ComponentRegistry::Register<UITutorial>("UITutorial");
  UITutorial::InstallLevelScreenParts();
  // Limit missions: the offer and reward popup, its rules popup and the countdown button.
  ComponentRegistry::Register<UILimitMission>("UILimitMission");
  ComponentRegistry::Register<UILimitMissionStartInfo>("UILimitMissionStartInfo");
  ComponentRegistry::Register<LimitMissionItem>("LimitMissionItem");
  UILimitMission::InstallHooks();
  // The missing-item quest's popup and its links to the level in play.
  ComponentRegistry::Register<UIMissing>("UIMissing");
  UIMissing::InstallHooks();
}

}  // namespace game
