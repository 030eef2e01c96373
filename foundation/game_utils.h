#pragma once
// Delayed calls on a persistent object, so a call outlives the screen that asked for it.

#include <functional>

#include "engine/core/routine.h"
#include "foundation/singleton.h"

namespace game {

class GameUtils : public SingletonDontDestory<GameUtils> {
 public:
  // Runs fun once after delayTime seconds of game time, never within this call. None (an
  // empty handle) when fun is empty.
  engine::RoutineHandle DelayShowFun(std::function<void()> fun, float delayTime);

 private:
  engine::Routine DelayRoutine(std::function<void()> fun, float delayTime);
};

}  // namespace game
