#include "menu/menu_registration.h"

#include "engine/content/object_template.h"
#include "menu/menu_btn_item.h"
#include "menu/ui_exit.h"
#include "menu/ui_setting.h"

namespace game {

void RegisterMenuComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<MenuBtnItem>("MenuBtnItem");
  ComponentRegistry::Register<UIExit>("UIExit");
  ComponentRegistry::Register<UISetting>("UISetting");
}

}  // namespace game
