/*
 * Checks the text, time and number helpers and the task queue against fixed expected results. The
 * plain conversions run without an engine fixture, and the time test sets the clock and its UTC
 * offset itself before reading a stamp. The task tests do need the runtime, because queued work
 * runs only when a frame is stepped.
 */
#include "foundation/utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/clock.h"
#include "foundation/num_extensions.h"
#include "foundation/task_executer.h"
#include "tests/support/runtime_fixture.h"

namespace {

using game::NumExtensions;
using game::Utils;

TEST(UtilsTest, BoolsAndIntegers) {
  EXPECT_EQ(Utils::BoolToInt(true), 1);
  EXPECT_EQ(Utils::BoolToInt(false), 0);
  EXPECT_TRUE(Utils::IntToBool(-3));
  EXPECT_FALSE(Utils::IntToBool(0));
  EXPECT_TRUE(Utils::IsBool("TRUE"));
  EXPECT_TRUE(Utils::IsBool("False"));
  EXPECT_FALSE(Utils::IsBool(""));
  EXPECT_FALSE(Utils::IsBool("yes"));
  // IsInteger looks at characters only: digits and minus signs pass wherever they stand, and empty
  // text passes too. A true result therefore doesn't promise that the text can be parsed.
  EXPECT_TRUE(Utils::IsInteger("-"));
  EXPECT_TRUE(Utils::IsInteger(""));
  EXPECT_TRUE(Utils::IsInteger("12-3"));
  EXPECT_FALSE(Utils::IsInteger("1.5"));
  EXPECT_FALSE(Utils::ContainsLetter("1.5"));
  EXPECT_FALSE(Utils::ContainsLetter("-12"));
  EXPECT_TRUE(Utils::ContainsLetter("1e5"));
  // Anything other than a digit, point or minus counts as a letter here, including a space and the
  // non-ASCII bytes of the next case.
  EXPECT_TRUE(Utils::ContainsLetter("1 5"));
  EXPECT_TRUE(Utils::ContainsLetter("\xC3\xA9"));  // é
}

TEST(UtilsTest, RightToLeftReversal) {
  EXPECT_TRUE(Utils::HasRTL(U'\u05D0'));  // Hebrew alef
  EXPECT_TRUE(Utils::HasRTL(U'\u0627'));  // Arabic alef
  EXPECT_TRUE(Utils::HasRTL(U'\u0710'));  // Syriac
  EXPECT_TRUE(Utils::HasRTL(U'\u0780'));  // Thaana
  EXPECT_TRUE(Utils::HasRTL(U'\u200F'));  // RLM
  EXPECT_TRUE(Utils::HasRTL(U'\uFB1D'));  // Hebrew presentation
  EXPECT_TRUE(Utils::HasRTL(U'\uFE70'));  // Arabic presentation B
  EXPECT_FALSE(Utils::HasRTL(U'a'));
  EXPECT_FALSE(Utils::HasRTL(U'\u0590'));
  EXPECT_FALSE(Utils::HasRTL(U'\u200E'));  // LRM
  EXPECT_EQ(Utils::ReverseRTLString(""), "");
  EXPECT_EQ(Utils::ReverseRTLString("abc"), "abc");
  // Mixed text: the whole text is reversed, the Latin part too, by characters.
  EXPECT_EQ(Utils::ReverseRTLString("ab\xD7\x90\xD7\x91"),
            "\xD7\x91\xD7\x90"
            "ba");
}

TEST(UtilsTest, UnixTimes) {
  engine::Clock::SetFollowsFrames(false);
  // 12:00 local two hours east of UTC is 10:00 UTC: the stamp is the same wherever the
  // device is.
  int64_t utc = engine::DateTime::FromParts(2024, 3, 1, 10, 0, 0)->ToUnixSeconds();
  for (int hours : {2, 0, -5}) {
    engine::Clock::SetUtcOffset(engine::TimeSpan::FromHours(hours));
    // The local hour moves with the offset, 12:00 at +2 and 05:00 at -5, so each round describes
    // the same instant and has to give the same stamp.
    engine::Clock::Set(*engine::DateTime::FromParts(2024, 3, 1, 10 + hours, 0, 0));
    EXPECT_EQ(Utils::GetUnixTimestamp(), std::to_string(utc)) << hours;
  }
  engine::Clock::Unset();
  // Back on the real clock a second may tick over at any moment, so the stamp is bracketed by
  // readings before and after it and not compared with one.
  int64_t before = engine::Clock::UtcNow().ToUnixSeconds();
  int64_t stamp = std::stoll(Utils::GetUnixTimestamp());
  int64_t after = engine::Clock::UtcNow().ToUnixSeconds();
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(Utils::GetUnixTimeStampToDateTime(86400.5).ToIsoString(), "1970-01-02T00:00:00.5");
  // A value far outside the calendar is held at the earliest date instead of overflowing.
  EXPECT_EQ(Utils::GetUnixTimeStampToDateTime(-1e300), engine::DateTime::MinValue());
}

TEST(NumExtensionsTest, ShortForms) {
  struct Case {
    int64_t n;
    const char* full;
    const char* shortForm;
    const char* two;
    const char* three;
  };
  // The plain short form cuts after one decimal, so 999,999 stays 999.9K, while the other two
  // round and can reach the next suffix. After Q there is none, so the number grows to 1,000Q.
  // Negative numbers get no suffix.
  const Case cases[] = {
      {999, "999", "999", "999", "999"},
      {1000, "1,000", "1K", "1K", "1K"},
      {1250, "1,250", "1.2K", "1.25K", "1.25K"},
      {1005, "1,005", "1K", "1K", "1.005K"},  // 1.005 halves to even at 2 decimals
      {1015, "1,015", "1K", "1.02K", "1.015K"},
      {12345678, "12,345,678", "12.3M", "12.35M", "12.346M"},
      {999999, "999,999", "999.9K", "1M", "999.999K"},  // rounds up to the next suffix
      {999999999999999999, "999,999,999,999,999,999", "999.9Q", "1,000Q", "1,000Q"},
      {-5000, "-5,000", "-5,000", "-5,000", "-5,000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumExtensions::FormatLongNumberFull(c.n), c.full) << c.n;
    EXPECT_EQ(NumExtensions::FormatLongNumberShort(c.n), c.shortForm) << c.n;
    EXPECT_EQ(NumExtensions::FormatLongNumberShort2DigitsAfterCommaRound(c.n), c.two) << c.n;
    EXPECT_EQ(NumExtensions::FormatLongNumberShort3DigitsAfterCommaRound(c.n), c.three) << c.n;
  }
  EXPECT_EQ(NumExtensions::ToNumberFormattingString(1234567.4), "1,234,567");
}

class TaskExecuterTest : public testing_support::RuntimeTest {};

TEST_F(TaskExecuterTest, RunsAtOnceOnTheMainThreadElseOnePerFrame) {
  auto* ex = game::TaskExecuter::Instance();
  std::vector<int> ran;
  ex->ScheduleTask([&] { ran.push_back(1); });
  EXPECT_EQ(ran, std::vector<int>{1});
  // Passing false queues the task even on the main thread; the call above used the default and ran
  // before it returned.
  ex->ScheduleTask([&] { ran.push_back(2); }, false);
  std::thread other([&] { ex->ScheduleTask([&] { ran.push_back(3); }); });
  // Joining first fixes the queue order as 2, 3 and makes the count below certain.
  other.join();
  EXPECT_EQ(ex->QueuedCount(), 2u);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  // A queued task may queue another without blocking.
  ex->ScheduleTask([&] { ex->ScheduleTask([&] { ran.push_back(5); }, false); }, false);
  // The first frame runs the outer task, which queues the inner one for a later frame; three
  // frames leave room for both.
  Frames(3);
  EXPECT_EQ(ran.back(), 5);
}

}  // namespace
