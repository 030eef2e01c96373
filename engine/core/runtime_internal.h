#pragma once
// The runtime's side that only the engine's own parts call: objects and components report their
// life events, components schedule their routines, engine::Time reads the time state. The game
// calls what runtime.h offers and never includes this header.

#include "engine/core/runtime.h"

namespace engine {

class RuntimeInternal {
 public:
  // Life events (GameObject and Component)
  static void OnComponentAdded(Component* c) { Runtime::Get().OnComponentAdded(c); }
  static void ActivateComponent(Component* c) { Runtime::Get().ActivateComponent(c); }
  static void DeactivateComponent(Component* c) { Runtime::Get().DeactivateComponent(c); }
  // The scene a new root object joins.
  static Scene* SceneForNewRoot() { return Runtime::Get().SceneForNewRoot(); }

  // Routines (Component::StartRoutine and nested waits)
  static RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Runtime::Get().StartRoutine(owner, std::move(routine));
  }
  static void StopRoutine(const RoutineHandle& handle) { Runtime::Get().StopRoutine(handle); }
  static void StopRoutinesOf(Component* owner) { Runtime::Get().StopRoutinesOf(owner); }
  static bool InEndOfFramePass() { return Runtime::Get().inEndOfFramePass_; }

  // Time state (engine::Time reads and sets it)
  using TimeState = Runtime::TimeState;
  static TimeState& Time() { return Runtime::Get().time_; }
};

}  // namespace engine
