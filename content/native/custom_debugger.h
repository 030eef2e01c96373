#pragma once
// The holder of the cheat page of local-test builds; it registers its page in the overlay.

#include "content/native/debugger_component.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class CustomDebugger : public engine::Component {
 public:
  engine::Ref<DebuggerComponent> debugerComponent;
};

}  // namespace game
