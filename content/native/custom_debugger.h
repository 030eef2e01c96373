#pragma once
// The holder of the cheat page of local-test builds; it registers its page in the overlay.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "features/debugger_component.h"

namespace game {

class CustomDebugger : public engine::Component {
 public:
  engine::Ref<DebuggerComponent> debugerComponent;
};

}  // namespace game
