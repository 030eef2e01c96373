/*
 * Checks delayed calls: a null call starts no routine, a zero delay still waits for a later frame,
 * the delay follows scaled game time across a scene change, and a stopped routine does not fire.
 * The tests move time by stepping Frames, so each delay can be worked out in frames.
 */
#include "foundation/game_utils.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

class GameUtilsTest : public testing_support::RuntimeTest {};

TEST_F(GameUtilsTest, NoCallStartsNothing) {
  auto handle = GameUtils::Instance()->DelayShowFun(nullptr, 1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(rt().RunningRoutineCount(), 0u);
}

TEST_F(GameUtilsTest, ZeroDelayRunsOnALaterFrame) {
  int calls = 0;
  auto handle = GameUtils::Instance()->DelayShowFun([&] { ++calls; }, 0);
  EXPECT_TRUE(handle);
  EXPECT_EQ(calls, 0);  // never inside the call itself
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(GameUtilsTest, DelayCountsGameTimeAndSurvivesTheSceneChange) {
  rt().RegisterScene("Other", [] {});
  int calls = 0;
  float calledAt = -1;
  GameUtils::Instance()->DelayShowFun(
      [&] {
        ++calls;
        calledAt = static_cast<float>(engine::Time::GameTime());
      },
      0.5f);
  EXPECT_EQ(GameUtils::Instance()->gameObject()->name(), "GameUtils");
  Frames(10, 0.02f);  // 0.2 s
  EXPECT_TRUE(rt().LoadSceneNow("Other"));
  Frames(10, 0.02f);  // 0.4 s
  EXPECT_EQ(calls, 0);
  // Six more frames make 0.52 s, past the delay of 0.5 s. The tolerance below allows for one frame
  // of 0.02 s.
  Frames(6, 0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(calledAt, 0.5f, 0.021f);

  // Half speed: 0.1 s of game time takes 0.2 s of frames.
  engine::Time::SetTimeScale(0.5f);
  calls = 0;
  GameUtils::Instance()->DelayShowFun([&] { ++calls; }, 0.1f);
  // Nine frames are 0.18 s, or 0.09 s at half speed, just short of 0.1 s; two more reach 0.11 s.
  Frames(9, 0.02f);
  EXPECT_EQ(calls, 0);
  Frames(2, 0.02f);
  EXPECT_EQ(calls, 1);
}

TEST_F(GameUtilsTest, StoppedByHandle) {
  int calls = 0;
  auto handle = GameUtils::Instance()->DelayShowFun([&] { ++calls; }, 0.1f);
  GameUtils::Instance()->StopRoutine(handle);
  Frames(20);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
