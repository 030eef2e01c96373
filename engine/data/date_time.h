#pragma once
// Zone-less local date-time (years 1 to 9999) and time span, both counted in 100 ns ticks.
// Shifts that would leave the calendar range never overflow: the Try forms report it,
// the plain forms saturate at MinValue/MaxValue.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

  // Factories; results beyond the tick range saturate, NaN gives zero. Rounded to the nearest tick.
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  // Whole parts added up (they may be negative or out of their usual ranges); saturates.
  static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                            int64_t milliseconds = 0);
  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

  constexpr int64_t Ticks() const { return ticks_; }

  // Parts carry the sign of the span (-90 minutes: Hours -1, Minutes -30).
  int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
  int32_t Hours() const { return static_cast<int32_t>(ticks_ / TicksPerHour % 24); }
  int32_t Minutes() const { return static_cast<int32_t>(ticks_ / TicksPerMinute % 60); }
  int32_t Seconds() const { return static_cast<int32_t>(ticks_ / TicksPerSecond % 60); }
  int32_t Milliseconds() const { return static_cast<int32_t>(ticks_ / TicksPerMillisecond % 1000); }

  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // Arithmetic saturates at MinValue/MaxValue.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }

  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;

 private:
  int64_t ticks_ = 0;
};

enum class DayOfWeek : int32_t {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6
};

class DateTime {
 public:
  static constexpr int64_t MinTicks = 0;                              // 0001-01-01 00:00:00
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  // Default is MinValue.
  constexpr DateTime() = default;
  static constexpr DateTime MinValue() { return DateTime(MinTicks); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

  // Construction; none when a part is out of range (month 1-12, day within the month, ...).
  static std::optional<DateTime> FromParts(int32_t year, int32_t month, int32_t day,
                                           int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
                                           int32_t millisecond = 0);
  static std::optional<DateTime> FromTicks(int64_t ticks);

  static bool IsLeapYear(int32_t year);
  // 0 for a year or month out of range.
  static int32_t DaysInMonth(int32_t year, int32_t month);

  // Parts
  constexpr int64_t Ticks() const { return ticks_; }
  int32_t Year() const;
  int32_t Month() const;
  int32_t Day() const;
  int32_t Hour() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int32_t Minute() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int32_t Second() const { return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int32_t Millisecond() const {
    return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  DayOfWeek GetDayOfWeek() const;
  int32_t DayOfYear() const;  // 1-based
  DateTime Date() const;      // midnight of the same day
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Shifts that report leaving the range. AddYears keeps the day except 29 February, which
  // becomes 28 February in a common year; AddMonths clamps the day to the target month's length.
  std::optional<DateTime> TryAdd(TimeSpan span) const;
  std::optional<DateTime> TryAddTicks(int64_t ticks) const;
  std::optional<DateTime> TryAddYears(int32_t years) const;
  std::optional<DateTime> TryAddMonths(int32_t months) const;
  std::optional<DateTime> TryAddDays(double days) const;
  std::optional<DateTime> TryAddHours(double hours) const;
  std::optional<DateTime> TryAddMinutes(double minutes) const;
  std::optional<DateTime> TryAddSeconds(double seconds) const;
  std::optional<DateTime> TryAddMilliseconds(double milliseconds) const;

  // The same shifts saturating at MinValue/MaxValue.
  DateTime Add(TimeSpan span) const;
  DateTime AddYears(int32_t years) const;
  DateTime AddMonths(int32_t months) const;
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double milliseconds) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  constexpr auto operator<=>(const DateTime&) const = default;

  // Texts. The stored form is "dd/MM/yyyy HH:mm:ss" (invariant); parsing is exact: two-digit
  // day, month, hour, minute and second, four-digit year, no white space, valid calendar values.
  std::string ToStoredString() const;
  static std::optional<DateTime> ParseStored(std::string_view text);
  // ISO form "yyyy-MM-ddTHH:mm:ss", with ".fffffff" (trailing zeros dropped) only when the
  // time has a fraction of a second; parsing accepts 1 to 7 fraction digits.
  std::string ToIsoString() const;
  static std::optional<DateTime> ParseIso(std::string_view text);

  // Unix time, reading this date-time as UTC. Seconds are floored (before 1970 too).
  static std::optional<DateTime> FromUnixMilliseconds(int64_t milliseconds);
  static std::optional<DateTime> FromUnixSeconds(int64_t seconds);
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;

  // The system clock (for the engine clock; game code reads engine::Clock instead).
  static DateTime SystemUtcNow();
  static DateTime SystemLocalNow();

 private:
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  void GetDate(int32_t& year, int32_t& month, int32_t& day) const;

  int64_t ticks_ = 0;
};

// Offset of the local time zone from UTC at a Unix instant (daylight saving included).
TimeSpan LocalUtcOffsetAt(int64_t unixSeconds);
TimeSpan LocalUtcOffsetNow();

}  // namespace engine
