/*
 * Casts a live component to the camera interface by run-time type.
 */
#include "engine/ui/screen_camera.h"

namespace engine {

IScreenCamera* AsScreenCamera(Component* c) {
  return c && c->IsAlive() ? dynamic_cast<IScreenCamera*>(c) : nullptr;
}

}  // namespace engine
