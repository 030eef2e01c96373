#pragma once
// The start-up scene's marker component; it does nothing.

#include "engine/core/component.h"

namespace game {

class StartScene : public engine::Component {};

}  // namespace game
