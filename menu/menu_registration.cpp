/*
 * Enters the menu's component classes in the engine's ComponentRegistry, each under a string name,
 * and then installs the daily bonus panel's hooks. The single function keeps no state of its own
 * and creates no components; it only fills the registry and hands over to UIDailyBonus.
 */
#include "menu/menu_registration.h"

#include "engine/content/object_template.h"
#include "menu/cat_slider_ui.h"
#include "menu/challenge_game_item.h"
#include "menu/challenge_ui_double_item.h"
#include "menu/challenge_ui_item.h"
#include "menu/collect_item.h"
#include "menu/collect_triple_item.h"
#include "menu/collect_type_item.h"
#include "menu/daily_ui_double_item.h"
#include "menu/daily_ui_item.h"
#include "menu/day_bonus_item.h"
#include "menu/game_type_ui_item.h"
#include "menu/map_ui_double_item.h"
#include "menu/map_ui_item.h"
#include "menu/menu_btn_item.h"
#include "menu/month_item.h"
#include "menu/ui_cat_new.h"
#include "menu/ui_challenge.h"
#include "menu/ui_challenge_level.h"
#include "menu/ui_choice_game.h"
#include "menu/ui_collect.h"
#include "menu/ui_collect_tips.h"
#include "menu/ui_coin_info.h"
#include "menu/ui_daily.h"
#include "menu/ui_daily_bonus.h"
#include "menu/ui_exit.h"
#include "menu/ui_home.h"
#include "menu/ui_premium.h"
#include "menu/ui_setting.h"

namespace game {

// Call this before anything looks up one of these components by name. Each string equals its class
// name but is written out by hand, so renaming a class in C++ does not change the registered name,
// and whatever refers to the old string keeps working only while that string stays. A new menu
// component that is to be found by name needs its own line here.
void RegisterMenuComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<MenuBtnItem>("MenuBtnItem");
  ComponentRegistry::Register<UIExit>("UIExit");
  ComponentRegistry::Register<UISetting>("UISetting");
  ComponentRegistry::Register<UIHome>("UIHome");
  ComponentRegistry::Register<MapUIItem>("MapUIItem");
  ComponentRegistry::Register<MapUIDoubleItem>("MapUIDoubleItem");
  ComponentRegistry::Register<CatSliderUI>("CatSliderUI");
  ComponentRegistry::Register<UICatNew>("UICatNew");
  ComponentRegistry::Register<UIChoiceGame>("UIChoiceGame");
  ComponentRegistry::Register<GameTypeUIItem>("GameTypeUIItem");
  ComponentRegistry::Register<UICoinInfo>("UICoinInfo");
  ComponentRegistry::Register<UIChallenge>("UIChallenge");
  ComponentRegistry::Register<ChallengeGameItem>("ChallengeGameItem");
  ComponentRegistry::Register<UIChallengeLevel>("UIChallengeLevel");
  ComponentRegistry::Register<ChallengeUIDoubleItem>("ChallengeUIDoubleItem");
  ComponentRegistry::Register<ChallengeUIItem>("ChallengeUIItem");
  ComponentRegistry::Register<UIPremium>("UIPremium");
  ComponentRegistry::Register<UICollect>("UICollect");
  ComponentRegistry::Register<CollectTripleItem>("CollectTripleItem");
  ComponentRegistry::Register<CollectItem>("CollectItem");
  ComponentRegistry::Register<CollectTypeItem>("CollectTypeItem");
  ComponentRegistry::Register<UICollectTips>("UICollectTips");
  ComponentRegistry::Register<UIDaily>("UIDaily");
  ComponentRegistry::Register<MonthItem>("MonthItem");
  ComponentRegistry::Register<DailyUIDoubleItem>("DailyUIDoubleItem");
  ComponentRegistry::Register<DailyUIItem>("DailyUIItem");
  ComponentRegistry::Register<UIDailyBonus>("UIDailyBonus");
  ComponentRegistry::Register<DayBonusItem>("DayBonusItem");
  // A static call, so these hooks are in place without a UIDailyBonus object having been made.
  // MenuController differs: it installs its hooks in Awake and clears them when the live menu is
  // destroyed.
  UIDailyBonus::InstallHooks();
}

}  // namespace game
