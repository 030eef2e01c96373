#pragma once
// Kept by the start-up scene so that the build keeps some engine types that only content
// refers to; our engine strips nothing, so it holds no fields and does nothing.

#include "engine/core/component.h"

namespace game {

class CodeStripController : public engine::Component {};

}  // namespace game
