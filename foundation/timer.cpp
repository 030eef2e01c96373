/*
 * Counts up to a length or down to zero by the time passed to TimerUpdate, reporting each step and
 * then the end through callbacks.
 */
#include "foundation/timer.h"

namespace game {

void Timer::SetTimerStart(float length, bool increase) {
  timeLength = length;
  isTimeIncrease = increase;
  curTime = increase ? 0 : length;
  isTimerStart = true;
}

void Timer::SetTimerStartWithCountinueTime(float length, bool increase) {
  // curTime is left as it was: a count up stopped at 3 goes on from 3.
  timeLength = length;
  isTimeIncrease = increase;
  isTimerStart = true;
}

void Timer::TimerUpdate(float deltaTime) {
  if (!isTimerStart) return;
  if (isTimeIncrease) {
    curTime += deltaTime;
    if (curTime < timeLength) {
      if (OnTimeChange) OnTimeChange(curTime);
      return;
    }
    isTimerStart = false;
    // Reports the length itself, not the overshoot: at 10.2 of 10 the callback gets 10.
    if (OnTimeChange) OnTimeChange(timeLength);
    if (OnTimeUp) OnTimeUp();
  } else {
    curTime -= deltaTime;
    if (curTime > 0) {
      if (OnTimeChange) OnTimeChange(curTime);
      return;
    }
    // Stopped before the callbacks, so a restart made inside them holds.
    isTimerStart = false;
    if (OnTimeChange) OnTimeChange(0);
    if (OnTimeUp) OnTimeUp();
  }
}

void Timer::stopTimer() { isTimerStart = false; }

float Timer::RemainTime() const { return isTimeIncrease ? timeLength - curTime : curTime; }

}  // namespace game
