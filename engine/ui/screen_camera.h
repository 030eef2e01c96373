#pragma once
// The camera the interface converts screen points through: any world camera
// (engine/world/camera.h), an orthographic one looking along +z.

#include "engine/core/component.h"
#include "engine/world/camera.h"

namespace engine {

// The camera a component names, when it is one (null for none or a destroyed one).
IScreenCamera* AsScreenCamera(Component* c);

}  // namespace engine
