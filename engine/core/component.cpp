/*
 * Gives components their enabled state, routines and named messages. Routine calls pass to
 * RuntimeInternal, while messages are looked up in a list each component keeps.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_internal.h"
#include "engine/core/type_name.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static, so the returned reference stays valid for a component without an object.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

// The flag is stored even on an inactive object; callbacks are considered only on a live, active
// one.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!IsAlive() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (value)
    RuntimeInternal::ActivateComponent(this);
  else if (enableCalled_) {
    // Cleared first, so OnDisable runs once per enable.
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return RuntimeInternal::StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { RuntimeInternal::StopRoutine(handle); }

void Component::StopAllRoutines() { RuntimeInternal::StopRoutinesOf(this); }

// A second handler for a name replaces the first, so names stay unique.
void Component::RegisterMessage(const std::string& method, MessageHandler handler) {
  for (auto& [name, h] : messages_)
    if (name == method) {
      h = std::move(handler);
      return;
    }
  messages_.emplace_back(method, std::move(handler));
}

// False means no handler, or an empty one.
bool Component::HandleMessage(const std::string& method, const std::string& arg) {
  for (auto& [name, h] : messages_)
    if (name == method && h) {
      auto copy = h;  // the handler may re-register itself
      copy(arg);
      return true;
    }
  return false;
}

std::string Component::TypeNameText() const { return DemangledName(typeid(*this)); }

}  // namespace engine
