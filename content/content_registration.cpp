/*
 * Enters three component types in the engine's component registry under fixed text names, which a
 * template has to spell the same way to get them.
 */
#include "content/content_registration.h"

#include "content/effect_clip.h"
#include "content/effect_info.h"
#include "content/native/show_fps.h"
#include "engine/content/object_template.h"
#include "engine/ui/rect_transform.h"

namespace game {

void RegisterContentComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<EffectInfo>("EffectInfo");
  ComponentRegistry::Register<EffectClip>("EffectClip");
  ComponentRegistry::Register<ShowFps>("ShowFps");
}

}  // namespace game
