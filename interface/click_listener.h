#pragma once
// A click-only relay; and an empty marker component for debug lines.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_interfaces.h"

namespace game {

class ClickListener : public engine::Component, public engine::IPointerClickHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject*)>;
  static ClickListener* Get(engine::GameObject* go);
  VoidDelegate onClick;
  void OnPointerClick(engine::PointerEventData&) override {
    if (onClick) onClick(gameObject());
  }
};

class DebugUILine : public engine::Component {};

}  // namespace game
