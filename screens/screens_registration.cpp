#include "screens/screens_registration.h"

#include "engine/content/object_template.h"
#include "screens/find_peo_item.h"
#include "screens/ui_game_play.h"

namespace game {

void RegisterScreensComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIGamePlay>("UIGamePlay");
  ComponentRegistry::Register<FindPeoItem>("FindPeoItem");
}

}  // namespace game
