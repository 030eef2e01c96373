#pragma once
// A count-up or count-down timer that its owner advances every frame.

#include <functional>

namespace game {

class Timer {
 public:
  // Starts a run from scratch: from 0 when counting up, from timeLength when counting down.
  void SetTimerStart(float timeLength, bool isTimeIncrease);
  // Sets length and direction and runs on from the current value.
  void SetTimerStartWithCountinueTime(float timeLength, bool isTimeIncrease);
  // Advances a running timer by the frame's elapsed seconds.
  void TimerUpdate(float deltaTime);
  void stopTimer();

  float RemainTime() const;
  float CurTime() const { return curTime; }
  bool IsTimeIncrease() const { return isTimeIncrease; }

  // Told the current value after each advance, and once when a run ends. A run is already
  // stopped when they are called, so either may start a new one.
  std::function<void(float)> OnTimeChange;
  std::function<void()> OnTimeUp;

  float timeLength = 0;
  float curTime = 0;
  bool isTimeIncrease = false;
  bool isTimerStart = false;
};

}  // namespace game
