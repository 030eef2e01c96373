#pragma once
// Wait objects for routines that wait on a rule-engine step: the routine waits while `wait`
// holds; Done() (or the callback form) ends the wait. Nothing in the game uses them yet.

#include <functional>

#include "engine/core/routine.h"

namespace game {

class ActionRoutineBase : public engine::CustomWait {
 public:
  bool KeepWaiting() override { return wait; }
  void Done() { wait = false; }

  bool wait = true;
};

class ActionRoutine : public ActionRoutineBase {
 public:
  void Callback() { wait = false; }
  // A parameterless callback that ends the wait; the routine must outlive it.
  operator std::function<void()>() {
    return [this] { Callback(); };
  }
};

}  // namespace game
