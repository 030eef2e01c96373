/*
 * Checks DateTime and TimeSpan arithmetic, calendar rules, text forms and Unix conversion, mostly
 * through tables of cases. Both types count ticks of 100 ns, so 10,000 make a millisecond. The Try
 * methods, parsers and Unix factories return an empty optional for results out of range, whereas
 * the plain Add methods, operators and TimeSpan factories stop at the nearest limit. The helper D
 * builds the dates that the cases compare against.
 */
#include "engine/data/date_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Invalid parts fail the running test and yield a default DateTime, so the remaining cases still
// run.
DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  auto t = DateTime::FromParts(y, mo, d, h, mi, s, ms);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
  return t.value_or(DateTime());
}

TEST(DateTime, PartsRoundTripAcrossTheCalendar) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    DayOfWeek dow;
    int doy;
  };
  // The day-of-year values pin the leap rules: 1 March 1900 is day 31 + 28 + 1 = 60, since 1900
  // has no 29 February, while in 2000 day 60 is 29 February itself.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
      {1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
      {2000, 2, 29, 12, 30, 15, 250, DayOfWeek::Tuesday, 60},
      {2024, 3, 5, 4, 0, 0, 0, DayOfWeek::Tuesday, 65},
      {2023, 12, 31, 23, 59, 59, 999, DayOfWeek::Sunday, 365},
      {2024, 12, 31, 1, 2, 3, 4, DayOfWeek::Tuesday, 366},
      {1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60},
      {9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    DateTime t = D(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.ms);
    EXPECT_EQ(t.GetDayOfWeek(), c.dow) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(t.DayOfYear(), c.doy);
    // Date() drops the time of day and keeps midnight of the same date.
    EXPECT_EQ(t.Date(), D(c.y, c.mo, c.d));
  }
}

TEST(DateTime, RejectsInvalidParts) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
  };
  // Each row breaks one part, among them 29 February in 2023 and in 1900. Hour 24 and second 60
  // are refused too, not carried into the next unit.
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},
      {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
      {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
      {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value())
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  }
  EXPECT_FALSE(DateTime::FromTicks(-1).has_value());
  EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1).has_value());
  // The last whole millisecond ends 9,999 ticks short of the limit, as MaxTicks is the last tick
  // of that same millisecond.
  EXPECT_EQ(D(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
}

TEST(DateTime, AddYearsAndMonthsClampTheDay) {
  struct Case {
    DateTime from;
    int years, months;
    DateTime expected;
  };
  // A day missing from the target month becomes its last day: 31 May 2024 plus 13 months lands in
  // June 2025 and gives the 30th. Going back 25 months from January 2024 crosses two full years
  // and one month more, to December 2021.
  const Case cases[] = {
      {D(2024, 2, 29, 10, 11, 12), 1, 0, D(2025, 2, 28, 10, 11, 12)},
      {D(2024, 2, 29), 4, 0, D(2028, 2, 29)},
      {D(2024, 2, 29), -1, 0, D(2023, 2, 28)},
      {D(2023, 3, 15), 1, 0, D(2024, 3, 15)},
      {D(2024, 1, 31), 0, 1, D(2024, 2, 29)},
      {D(2023, 1, 31), 0, 1, D(2023, 2, 28)},
      {D(2024, 3, 31), 0, -1, D(2024, 2, 29)},
      {D(2024, 12, 15), 0, 1, D(2025, 1, 15)},
      {D(2024, 1, 15), 0, -1, D(2023, 12, 15)},
      {D(2024, 1, 15), 0, -25, D(2021, 12, 15)},
      {D(2024, 5, 31, 7), 0, 13, D(2025, 6, 30, 7)},
  };
  for (const auto& c : cases) {
    // A row uses either years or months; months apply only when years is 0.
    auto r = c.years != 0 ? c.from.TryAddYears(c.years) : c.from.TryAddMonths(c.months);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ToIsoString(), c.expected.ToIsoString());
  }
}

TEST(DateTime, ShiftsPastTheRangeFailOrSaturate) {
  const DateTime max = DateTime::MaxValue();
  const DateTime min = DateTime::MinValue();
  EXPECT_FALSE(max.TryAddYears(1).has_value());
  EXPECT_FALSE(max.TryAddMonths(1).has_value());
  EXPECT_FALSE(max.TryAddDays(1).has_value());
  // Even 0.001 hours, 3.6 seconds, is past the end when starting from the last tick.
  EXPECT_FALSE(max.TryAddHours(0.001).has_value());
  EXPECT_FALSE(max.TryAddMilliseconds(1).has_value());
  EXPECT_FALSE(min.TryAddYears(-1).has_value());
  EXPECT_FALSE(min.TryAddSeconds(-1).has_value());
  // Extreme counts must be refused without the sum overflowing 64 bits on the way.
  EXPECT_FALSE(min.TryAddTicks(INT64_MIN).has_value());
  EXPECT_FALSE(max.TryAddTicks(INT64_MAX).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddYears(INT32_MAX).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddYears(INT32_MIN).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddMonths(INT32_MAX).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddMonths(INT32_MIN).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddDays(1e300).has_value());
  // NaN has no usable size, so the Try form fails, while AddHours below leaves the date unchanged.
  EXPECT_FALSE(D(2024, 1, 1).TryAddDays(NAN).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAddDays(INFINITY).has_value());
  EXPECT_FALSE(D(2024, 1, 1).TryAdd(TimeSpan::MaxValue()).has_value());
  // The last moment of year 9999 shifted by years, the unreadable-window case.
  EXPECT_FALSE(D(9999, 12, 31, 23, 59, 59).TryAddYears(1).has_value());
  // The latest start that a one-year shift still accepts ends on the last day of 9999.
  EXPECT_TRUE(D(9998, 12, 31).TryAddYears(1).has_value());

  // The plain forms clamp in the direction of the shift, to MaxValue going up and MinValue going
  // down.
  EXPECT_EQ(max.AddYears(1), max);
  EXPECT_EQ(max.AddDays(1e300), max);
  EXPECT_EQ(min.AddDays(-1), min);
  EXPECT_EQ(min.AddMonths(-1), min);
  EXPECT_EQ(max + TimeSpan::MaxValue(), max);
  EXPECT_EQ(min - TimeSpan::MaxValue(), min);
  EXPECT_EQ(D(2024, 1, 1).AddHours(NAN), D(2024, 1, 1));
}

TEST(DateTime, FractionalShiftsAndSubtraction) {
  DateTime t = D(2024, 3, 10, 12);
  EXPECT_EQ(t.AddDays(1.5), D(2024, 3, 12, 0));
  EXPECT_EQ(t.AddDays(-0.5), D(2024, 3, 10, 0));
  EXPECT_EQ(t.AddHours(36), D(2024, 3, 12, 0));
  EXPECT_EQ(t.AddMinutes(-90), D(2024, 3, 10, 10, 30));
  EXPECT_EQ(t.AddSeconds(0.25), D(2024, 3, 10, 12, 0, 0, 250));
  EXPECT_EQ(t.AddMilliseconds(1500), D(2024, 3, 10, 12, 0, 1, 500));
  // 0.1 has no exact binary form, so the conversion has to land on exactly 1,000,000 ticks.
  EXPECT_EQ(t.AddSeconds(0.1).Ticks() - t.Ticks(), 1'000'000);
  EXPECT_EQ(D(2024, 12, 31, 23, 59, 59).AddSeconds(1), D(2025, 1, 1));

  // The leap day lies in between: half of 28 February plus all of the 29th makes 1.5 days.
  TimeSpan span = D(2024, 3, 1) - D(2024, 2, 28, 12);
  EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
  EXPECT_EQ(D(2024, 1, 1) - D(2024, 1, 2), TimeSpan::FromDays(-1));
  EXPECT_LT(D(2024, 1, 1), D(2024, 1, 1, 0, 0, 0, 1));
  EXPECT_EQ(DateTime::MaxValue() - DateTime::MinValue(), TimeSpan(DateTime::MaxTicks));
}

TEST(TimeSpan, PartsCarryTheSign) {
  struct Case {
    TimeSpan span;
    int days, hours, minutes, seconds, ms;
    double totalHours;
  };
  // Every part takes the sign of the whole: -90 minutes reads as -1 hour and -30 minutes, not -2
  // and +30. The totals are the full span in one unit, so -1.5 days is -36 hours.
  const Case cases[] = {
      {TimeSpan::FromParts(2, 3, 4, 5), 2, 3, 4, 5, 0, 51.0 + 4.0 / 60 + 5.0 / 3600},
      {TimeSpan::FromMinutes(-90), 0, -1, -30, 0, 0, -1.5},
      {TimeSpan::FromSeconds(-0.25), 0, 0, 0, 0, -250, -0.25 / 3600},
      {TimeSpan::FromHours(25) + TimeSpan::FromMinutes(1), 1, 1, 1, 0, 0, 25.0 + 1.0 / 60},
      {TimeSpan::FromDays(-1.5), -1, -12, 0, 0, 0, -36},
      {TimeSpan::FromMilliseconds(1001), 0, 0, 0, 1, 1, 1.001 / 3600},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.Days(), c.days) << c.span.ToString();
    EXPECT_EQ(c.span.Hours(), c.hours) << c.span.ToString();
    EXPECT_EQ(c.span.Minutes(), c.minutes) << c.span.ToString();
    EXPECT_EQ(c.span.Seconds(), c.seconds) << c.span.ToString();
    EXPECT_EQ(c.span.Milliseconds(), c.ms) << c.span.ToString();
    EXPECT_NEAR(c.span.TotalHours(), c.totalHours, 1e-9);
  }
  // The fraction has seven digits, one per tick place, and is left out when zero, as is the day
  // count.
  EXPECT_EQ(TimeSpan::FromParts(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
  EXPECT_EQ(TimeSpan::FromMinutes(-90).ToString(), "-01:30:00");
  // The lowest tick count has no positive counterpart in 64 bits, so formatting can't simply
  // negate it first.
  EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

TEST(TimeSpan, FactoriesAndArithmeticSaturate) {
  EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromSeconds(-1e300), TimeSpan::MinValue());
  // NaN becomes zero here, while infinities go to the limit on their side.
  EXPECT_EQ(TimeSpan::FromSeconds(NAN), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::FromSeconds(INFINITY), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromParts(INT64_MAX, 0, 0, 0), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  // The true negation is one tick above MaxValue, so it is cut to MaxValue; Duration() meets the
  // same case.
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromSeconds(1.5) - TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(-0.5));
  EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);
}

TEST(DateTime, StoredTextRoundTripsAndIsExact) {
  struct Case {
    DateTime t;
    const char* text;
  };
  // The stored form puts the day before the month and pads every field, with four digits for the
  // year.
  const Case cases[] = {
      {D(2024, 3, 5, 4, 0, 0), "05/03/2024 04:00:00"},
      {D(1, 1, 1), "01/01/0001 00:00:00"},
      {D(9999, 12, 31, 23, 59, 59), "31/12/9999 23:59:59"},
      {D(2024, 2, 29, 13, 7, 9), "29/02/2024 13:07:09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.ToStoredString(), c.text);
    auto back = DateTime::ParseStored(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.t);
  }
  // Milliseconds are not part of the stored form.
  EXPECT_EQ(D(2024, 1, 2, 3, 4, 5, 678).ToStoredString(), "02/01/2024 03:04:05");

  // The parser takes exactly one shape: no missing padding, other separators, outer spaces, signs
  // or trailing fraction. Well-shaped text still fails if the date or time doesn't exist.
  const char* rejects[] = {
      "",
      "5/03/2024 04:00:00",
      "05/3/2024 04:00:00",
      "05/03/24 04:00:00",
      "05/03/2024 4:00:00",
      "05/03/2024 04:00",
      "05/03/2024T04:00:00",
      " 05/03/2024 04:00:00",
      "05/03/2024 04:00:00 ",
      "05-03-2024 04:00:00",
      "29/02/2023 00:00:00",
      "31/04/2024 00:00:00",
      "00/01/2024 00:00:00",
      "01/13/2024 00:00:00",
      "01/01/0000 00:00:00",
      "01/01/2024 24:00:00",
      "01/01/2024 23:60:00",
      "01/01/2024 23:59:60",
      "01/01/2024 23:59:5x",
      "+1/01/2024 00:00:00",
      "03/05/2024 04:00:00.5",
  };
  for (const char* text : rejects) {
    EXPECT_FALSE(DateTime::ParseStored(text).has_value()) << text;
  }
}

TEST(DateTime, IsoTextRoundTrips) {
  struct Case {
    DateTime t;
    const char* text;
  };
  // Trailing zeros of the fraction are dropped, so 120 ms is written as .12, and a whole second
  // has no fraction at all.
  const Case cases[] = {
      {D(2024, 3, 5, 4, 0, 0), "2024-03-05T04:00:00"},
      {D(2024, 3, 5, 4, 0, 0, 120), "2024-03-05T04:00:00.12"},
      {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
      {DateTime::MinValue(), "0001-01-01T00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.ToIsoString(), c.text);
    auto back = DateTime::ParseIso(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.t);
  }
  EXPECT_EQ(DateTime::ParseIso("2024-03-05T04:00:00.5"), D(2024, 3, 5, 4, 0, 0, 500));
  // The seventh fraction digit is worth one tick, the finest step the type can hold.
  EXPECT_EQ(DateTime::ParseIso("2024-03-05T04:00:00.0000001")->Ticks(),
            D(2024, 3, 5, 4).Ticks() + 1);
  // Refused are a bare trailing dot, an eighth fraction digit and any zone suffix, as the text
  // carries no offset.
  const char* rejects[] = {
      "2024-03-05 04:00:00",  "2024-03-05T04:00",          "2024-3-05T04:00:00",
      "2024-02-30T00:00:00",  "2024-03-05T04:00:00.",      "2024-03-05T04:00:00.12345678",
      "2024-03-05T04:00:00Z", "2024-03-05T04:00:00+01:00", "24-03-05T04:00:00",
  };
  for (const char* text : rejects) EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
}

TEST(DateTime, UnixTime) {
  EXPECT_EQ(DateTime::FromUnixMilliseconds(0), D(1970, 1, 1));
  EXPECT_EQ(DateTime::FromUnixMilliseconds(1'700'000'000'123), D(2023, 11, 14, 22, 13, 20, 123));
  EXPECT_EQ(DateTime::FromUnixSeconds(-86400), D(1969, 12, 31));
  EXPECT_FALSE(DateTime::FromUnixMilliseconds(INT64_MAX).has_value());
  EXPECT_FALSE(DateTime::FromUnixMilliseconds(INT64_MIN).has_value());
  // This is the first second of the year 10000; one second less is still inside the range.
  EXPECT_FALSE(DateTime::FromUnixSeconds(253'402'300'800).has_value());
  EXPECT_TRUE(DateTime::FromUnixSeconds(253'402'300'799).has_value());
  EXPECT_EQ(D(2023, 11, 14, 22, 13, 20, 999).ToUnixSeconds(), 1'700'000'000);
  // Times before 1970 round down, not toward zero: half a second before the epoch is second -1,
  // just as .999 after a second still belongs to that second.
  EXPECT_EQ(D(1969, 12, 31, 23, 59, 59, 500).ToUnixSeconds(), -1);
  EXPECT_EQ(D(1969, 12, 31, 23, 59, 59, 500).ToUnixMilliseconds(), -500);
}

TEST(DateTime, SystemClockIsPlausible) {
  DateTime utc = DateTime::SystemUtcNow();
  EXPECT_GE(utc.Year(), 2020);
  // The two clocks are read one after the other, so the difference includes the time between the
  // reads; the limit of 14.1 hours leaves six minutes for it.
  TimeSpan offset = DateTime::SystemLocalNow() - utc;
  // Any real zone is within 14 hours of UTC.
  EXPECT_LE(offset.Duration(), TimeSpan::FromHours(14.1));
  // This offset doesn't come from two separate readings here, so it gets the limit without the
  // extra margin.
  EXPECT_LE(LocalUtcOffsetNow().Duration(), TimeSpan::FromHours(14));
}

}  // namespace
}  // namespace engine
