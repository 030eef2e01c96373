/*
 * Checks that a clock set by hand moves with frames and explicit advances until it is frozen or
 * the runtime is reset, and that seeded random draws repeat and keep to their bounds. The clock
 * tests need the runtime fixture because its frames drive the time.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/data/clock.h"
#include "tests/support/runtime_fixture.h"

namespace {

using engine::Clock;
using engine::DateTime;

class ClockTest : public testing_support::RuntimeTest {};

TEST_F(ClockTest, SetClockMovesOnWithFramesAndAdvances) {
  auto start = *DateTime::FromParts(2024, 3, 5, 3, 59, 59);
  Clock::Set(start);
  EXPECT_EQ(Clock::Now(), start);
  // Sixty frames of 1/60 s add one second, taking 03:59:59 to 04:00:00.
  Frames(60, 1.0f / 60.0f);
  EXPECT_EQ(Clock::Now().ToStoredString(), "05/03/2024 04:00:00");
  Clock::Advance(engine::TimeSpan::FromDays(1));
  EXPECT_EQ(Clock::Now().Day(), 6);
  Clock::SetUtcOffset(engine::TimeSpan::FromHours(2));
  // UTC is the set local time less the offset: 04:00 minus two hours is 02:00.
  EXPECT_EQ(Clock::UtcNow().Hour(), 2);
}

TEST_F(ClockTest, FrozenClockStandsStillAndResetDropsIt) {
  auto start = *DateTime::FromParts(2024, 12, 31, 23, 0, 0);
  Clock::Set(start);
  Clock::SetFollowsFrames(false);
  Frames(120);
  EXPECT_EQ(Clock::Now(), start);
  rt().Reset();
  EXPECT_FALSE(Clock::IsSet());
}

TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
  engine::Random::Seed(7);
  std::vector<int32_t> a;
  for (int i = 0; i < 50; ++i) a.push_back(engine::Random::Range(0, 10));
  // Seeding again with the same number restarts the sequence, so draw i must equal a[i].
  engine::Random::Seed(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 50; ++i) {
    int32_t v = engine::Random::Range(0, 10);
    EXPECT_EQ(v, a[static_cast<size_t>(i)]);
    seen.insert(v);
  }
  EXPECT_EQ(*seen.begin(), 0);
  // The integer upper bound is exclusive, so Range(0, 10) tops out at 9.
  EXPECT_EQ(*seen.rbegin(), 9);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);  // empty range
  EXPECT_EQ(engine::Random::Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
  for (int i = 0; i < 100; ++i) {
    float f = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
}

}  // namespace
