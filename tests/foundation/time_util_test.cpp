/*
 * Checks the countdown texts, the server-adjusted clock, the daily roll-over and the Unix-time
 * helpers of TimeUtil. Each row of the formatting tables goes through several functions, which
 * shows where their output differs for the same input. Tests of the current time set or advance
 * the engine clock instead of waiting. The server offset and time zone are static, so the fixture
 * puts them back after each test.
 */
#include "foundation/time_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/clock.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;

DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // The optional is read unchecked, so the parts must form a real date.
  return *DateTime::FromParts(y, mo, d, h, mi, s);
}

class TimeUtilTest : public testing_support::RuntimeTest {
 protected:
  void TearDown() override {
    // Left in place, these values would shift the times seen by the next test.
    TimeUtil::deltaTime = TimeSpan::Zero();
    TimeUtil::time_zone = 0;
    TimeUtil::time_offset = 0;
    RuntimeTest::TearDown();
  }
};

TEST_F(TimeUtilTest, TimerStringsOfSpans) {
  struct Case {
    TimeSpan span;
    const char* noHours;
    const char* withHours;
    const char* dayForm;
    const char* hms;
  };
  // The form without hours drops them entirely, so 1:07:05 and 100:07:05 both read "07:05". The
  // other forms carry days over into hours, 2 days and 3 hours giving 51, except the day form,
  // which splits 100 hours into 4d 4h. Fractions are cut: 59.9 seconds reads as 59.
  const Case cases[] = {
      {TimeSpan::FromParts(0, 0, 7, 5), "07:05", "00:07:05", "0h 7m 5s", "00:07:05"},
      {TimeSpan::FromParts(0, 1, 7, 5), "07:05", "01:07:05", "1h 7m 5s", "01:07:05"},
      {TimeSpan::FromParts(0, 100, 7, 5), "07:05", "100:07:05", "4d 4h 7m 5s", "100:07:05"},
      {TimeSpan::FromParts(0, 25, 1, 0), "01:00", "25:01:00", "1d 1h 1m 0s", "25:01:00"},
      {TimeSpan::FromParts(2, 3, 4, 5), "04:05", "51:04:05", "2d 3h 4m 5s", "51:04:05"},
      {TimeSpan::FromParts(0, 23, 59, 59), "59:59", "23:59:59", "23h 59m 59s", "23:59:59"},
      {TimeSpan::Zero(), "00:00", "00:00:00", "0h 0m 0s", "00:00:00"},
      {TimeSpan::FromSeconds(59.9), "00:59", "00:00:59", "0h 0m 59s", "00:00:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtil::GetTimerString(c.span, false), c.noHours);
    EXPECT_EQ(TimeUtil::GetTimerString(c.span, true), c.withHours);
    EXPECT_EQ(TimeUtil::GetTimerString1(c.span), c.dayForm);
    // The longer text shows that the output is replaced, with nothing appended and no old tail
    // left.
    std::string reused = "an earlier, longer countdown text";
    TimeUtil::GetTimerString1(c.span, reused);
    EXPECT_EQ(reused, c.dayForm);
    EXPECT_EQ(TimeUtil::ConvertToHoursMinutesSeconds(c.span), c.hms);
    EXPECT_EQ(TimeUtil::ConvertToDaysOrHoursMinutesSeconds(c.span), c.hms);
  }
}

TEST_F(TimeUtilTest, TimerStringsOfWholeSeconds) {
  struct Case {
    int64_t seconds;
    const char* noHours;
    const char* withHours;
  };
  // Unlike the span version, whole seconds show hours only from one hour up: 3599 gives "59:59"
  // and 3600 gives "01:00:00", even when hours are asked for.
  const Case cases[] = {
      {0, "00:00", "00:00"},       {59, "00:59", "00:59"},      {3599, "59:59", "59:59"},
      {3600, "00:00", "01:00:00"}, {3661, "01:01", "01:01:01"}, {360000, "00:00", "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtil::GetTimerString(c.seconds, false), c.noHours) << c.seconds;
    EXPECT_EQ(TimeUtil::GetTimerString(c.seconds, true), c.withHours) << c.seconds;
  }
  EXPECT_EQ(TimeUtil::GetTimerString(59.9f, false), "00:59");
  EXPECT_EQ(TimeUtil::GetTimerString(3600.5f, true), "01:00:00");
  EXPECT_EQ(TimeUtil::GetTimerString(59, true), "00:59");  // a plain int picks whole seconds
  // Out-of-range floats are clamped rather than cast.
  EXPECT_EQ(TimeUtil::GetTimerString(std::nanf(""), true), "00:00");
  // Just the presence of a text is checked, so the upper limit itself can change freely.
  EXPECT_FALSE(TimeUtil::GetTimerString(1e30f, true).empty());
}

TEST_F(TimeUtilTest, NowFollowsTheClockAndTheServerOffset) {
  engine::Clock::Set(D(2024, 3, 5, 10, 0, 0));
  EXPECT_EQ(TimeUtil::Now(), D(2024, 3, 5, 10, 0, 0));
  // The gap to the clock, minus 30 minutes here, is what gets stored, so Now() moves on with the
  // clock: ten minutes later it reads 9:40.
  TimeUtil::UpdateServerTime(D(2024, 3, 5, 9, 30, 0), 2);
  EXPECT_EQ(TimeUtil::Now(), D(2024, 3, 5, 9, 30, 0));
  engine::Clock::Advance(TimeSpan::FromMinutes(10));
  EXPECT_EQ(TimeUtil::Now(), D(2024, 3, 5, 9, 40, 0));
  // The second argument of UpdateServerTime() is an offset in hours, added to the given time:
  // midnight plus 2 is 02:00.
  EXPECT_EQ(TimeUtil::GetOffsetServerTime(D(2024, 3, 5)), D(2024, 3, 5, 2));
}

TEST_F(TimeUtilTest, NextDailyRollOver) {
  struct Case {
    DateTime now;
    DateTime next;
  };
  // The day rolls over at 04:00. A time of exactly 04:00:00 already belongs to the new day and
  // gives the next morning; the last two cases cross a leap day and a year end.
  const Case cases[] = {
      {D(2024, 3, 5, 3, 59, 59), D(2024, 3, 5, 4)}, {D(2024, 3, 5, 0, 0, 0), D(2024, 3, 5, 4)},
      {D(2024, 3, 5, 4, 0, 0), D(2024, 3, 6, 4)},   {D(2024, 3, 5, 23, 59, 59), D(2024, 3, 6, 4)},
      {D(2024, 2, 28, 12), D(2024, 2, 29, 4)},      {D(2024, 12, 31, 5), D(2025, 1, 1, 4)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtil::GetNextRefreshTime(c.now), c.next) << c.now.ToStoredString();
  }
  engine::Clock::Set(D(2024, 3, 5, 3, 59));
  // Without an argument the current time comes from the clock.
  EXPECT_EQ(TimeUtil::GetNextRefreshTime().ToStoredString(), "05/03/2024 04:00:00");
  engine::Clock::Set(D(2024, 3, 5, 4, 0));
  EXPECT_EQ(TimeUtil::GetNextRefreshTime().ToStoredString(), "06/03/2024 04:00:00");
}

TEST_F(TimeUtilTest, UnixTimestamps) {
  EXPECT_EQ(TimeUtil::DateTimeFromUnixMillisecondsTime(1'700'000'000'000.0),
            D(2023, 11, 14, 22, 13, 20));
  TimeUtil::UpdateTimeZone(8);
  // The zone is added to the result, so the epoch reads as 08:00.
  EXPECT_EQ(TimeUtil::DateTimeFromUnixMillisecondsTime(0), D(1970, 1, 1, 8));
  // A value beyond the range of DateTime is held at its maximum.
  EXPECT_EQ(TimeUtil::DateTimeFromUnixMillisecondsTime(1e30), DateTime::MaxValue());

  // Clears the eight hours set above before the remaining time is checked.
  TimeUtil::UpdateTimeZone(0);
  engine::Clock::Set(D(2023, 11, 14, 22, 0, 0));
  // Start 22:13:20 plus one day, seen from 22:00:00.
  EXPECT_EQ(TimeUtil::GetRemainingTime(1'700'000'000, 1), TimeSpan::FromParts(1, 0, 13, 20));
  // A period that ended long ago gives zero, not a negative span.
  EXPECT_EQ(TimeUtil::GetRemainingTime(1'600'000'000, 1), TimeSpan::Zero());
  // Sums this large must not overflow into a zero or negative span.
  EXPECT_EQ(TimeUtil::GetRemainingTime(INT64_MAX, INT64_MAX) > TimeSpan::Zero(), true);
}

}  // namespace
}  // namespace game
