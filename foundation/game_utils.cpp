/*
 * Delays a callback by handing it to a routine that waits first.
 */
#include "foundation/game_utils.h"

namespace game {

engine::RoutineHandle GameUtils::DelayShowFun(std::function<void()> fun, float delayTime) {
  if (!fun) return {};
  return StartRoutine(DelayRoutine(std::move(fun), delayTime));
}

// fun is taken by value, so the routine owns it throughout the wait.
engine::Routine GameUtils::DelayRoutine(std::function<void()> fun, float delayTime) {
  co_await engine::WaitForSeconds(delayTime);
  fun();
}

}  // namespace game
