#pragma once
// The debug overlay of local-test builds. It can be added to any object; its pages register
// with it. Drawing comes with the overlay's pages.

#include "engine/core/component.h"

namespace game {

class DebuggerComponent : public engine::Component {};

}  // namespace game
