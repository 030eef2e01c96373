#include "screens/screens_registration.h"

#include "engine/content/object_template.h"
#include "screens/ui_game_play.h"

namespace game {

void RegisterScreensComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIGamePlay>("UIGamePlay");
}

}  // namespace game
