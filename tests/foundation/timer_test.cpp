/*
 * Drives Timer by hand with time steps, counting up and down, and checks both its state and the
 * order of its callbacks. Recorder writes down each callback with the running flag seen at that
 * moment, and the tests compare the list with an expected one. On the final step the timer stops
 * first, then reports the last change, then the time-up.
 */
#include "foundation/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Records every callback as text, with the running flag seen inside it.
struct Recorder {
  std::vector<std::string> events;
  void Attach(Timer& t) {
    // The lambdas hold references to the timer and to this recorder, so both must stay in place
    // while updates run.
    t.OnTimeChange = [this, &t](float v) {
      events.push_back("change " + std::to_string(v) + (t.isTimerStart ? " running" : " stopped"));
    };
    t.OnTimeUp = [this, &t] { events.push_back(t.isTimerStart ? "up running" : "up stopped"); };
  }
};

// Formats with the same std::to_string as the recorder, so equal floats give equal text.
std::string Change(float v, bool running) {
  return "change " + std::to_string(v) + (running ? " running" : " stopped");
}

TEST(Timer, CountUpReportsTheLengthNotTheOvershoot) {
  Timer t;
  Recorder r;
  r.Attach(t);
  t.SetTimerStart(2, true);
  // The steps add up to 2.2, but the last change is reported as the length, 2.
  for (float d : {0.5f, 0.5f, 0.5f, 0.7f}) t.TimerUpdate(d);
  const std::vector<std::string> expected = {Change(0.5f, true), Change(1.0f, true),
                                             Change(1.5f, true), Change(2.0f, false), "up stopped"};
  EXPECT_EQ(r.events, expected);
  EXPECT_FALSE(t.isTimerStart);
  EXPECT_FLOAT_EQ(t.CurTime(), 2.2f);  // keeps its last value
  EXPECT_FLOAT_EQ(t.RemainTime(), -0.2f);
  t.TimerUpdate(1);
  EXPECT_EQ(r.events.size(), expected.size());
}

TEST(Timer, CountDownStopsBeforeItsCallbacks) {
  Timer t;
  Recorder r;
  r.Attach(t);
  t.SetTimerStart(1, false);
  EXPECT_FLOAT_EQ(t.RemainTime(), 1);
  t.TimerUpdate(0.6f);
  t.TimerUpdate(0.6f);
  // The first value is written as the same float subtraction the timer performs; the second step
  // would pass zero and is reported as 0.
  const std::vector<std::string> expected = {Change(1.0f - 0.6f, true), Change(0, false),
                                             "up stopped"};
  EXPECT_EQ(r.events, expected);
  EXPECT_FALSE(t.isTimerStart);
}

TEST(Timer, RestartFromTheTimeUpCallbackHolds) {
  for (bool increase : {true, false}) {
    Timer t;
    int ups = 0;
    t.OnTimeUp = [&] {
      // This restart holds because the flag is cleared before the callback; clearing it afterwards
      // would stop the new run.
      if (++ups == 1) t.SetTimerStart(1, increase);
    };
    t.SetTimerStart(1, increase);
    t.TimerUpdate(1.5f);
    EXPECT_TRUE(t.isTimerStart) << increase;
    // The new run starts fresh: the 0.5 of overshoot is not carried over.
    EXPECT_FLOAT_EQ(t.CurTime(), increase ? 0 : 1);
    t.TimerUpdate(1.5f);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(t.isTimerStart);
  }
}

TEST(Timer, IdleStopAndContinue) {
  Timer t;
  Recorder r;
  r.Attach(t);
  t.TimerUpdate(1);  // never started
  EXPECT_TRUE(r.events.empty());
  EXPECT_FLOAT_EQ(t.CurTime(), 0);

  t.SetTimerStart(5, true);
  t.TimerUpdate(1);
  t.stopTimer();
  t.TimerUpdate(1);
  EXPECT_EQ(r.events.size(), 1u);
  EXPECT_FLOAT_EQ(t.RemainTime(), 4);

  // The new length is 3 and 1 has already passed, so two more steps end it; reaching the length
  // exactly is enough.
  t.SetTimerStartWithCountinueTime(3, true);  // runs on from 1
  EXPECT_FLOAT_EQ(t.CurTime(), 1);
  t.TimerUpdate(1);
  EXPECT_EQ(r.events.back(), Change(2, true));
  t.TimerUpdate(1);
  EXPECT_EQ(r.events.back(), "up stopped");

  // Unset callbacks are skipped.
  Timer quiet;
  quiet.SetTimerStart(1, false);
  quiet.TimerUpdate(2);
  EXPECT_FALSE(quiet.isTimerStart);
}

}  // namespace
}  // namespace game
