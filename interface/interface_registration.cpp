#include "interface/interface_registration.h"

#include "engine/content/object_template.h"
#include "interface/click_listener.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_banner.h"
#include "interface/ui_base.h"
#include "interface/ui_pos_change.h"
#include "interface/ui_tips.h"
#include "interface/ui_toast_item.h"
#include "interface/ui_top.h"

namespace game {

void RegisterInterfaceComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIBase>("UIBase");
  ComponentRegistry::Register<UITop>("UITop");
  ComponentRegistry::Register<UIBanner>("UIBanner");
  ComponentRegistry::Register<UITips>("UITips");
  ComponentRegistry::Register<UIPosChange>("UIPosChange");
  ComponentRegistry::Register<UIToastItem>("UIToastItem");
  ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
  ComponentRegistry::Register<ClickListener>("ClickListener");
  ComponentRegistry::Register<DebugUILine>("DebugUILine");
}

}  // namespace game
