#include "content/content_registration.h"

#include "content/effect_clip.h"
#include "content/effect_info.h"
#include "engine/content/object_template.h"
#include "engine/ui/rect_transform.h"

namespace game {

void RegisterContentComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<EffectInfo>("EffectInfo");
  ComponentRegistry::Register<EffectClip>("EffectClip");
}

}  // namespace game
