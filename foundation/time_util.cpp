/*
 * Keeps a game clock as an offset from the device clock and turns time spans into text.
 * UpdateServerTime stores the offset, Now subtracts it, and the refresh and remaining times are
 * measured from Now, so they follow the last server time given. The state is static and shared by
 * all callers.
 */
#include "foundation/time_util.h"

#include <cmath>

#include "engine/data/clock.h"
#include "engine/data/format.h"

namespace game {

namespace {

// Whole number, left-padded with '0' to at least two characters.
std::string PadTwo(int64_t value) {
  // 7 gives "07" and 123 stays whole; -5 already has two characters and stays "-5".
  std::string s = std::to_string(value);
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return s;
}

int64_t WholeTotalHours(engine::TimeSpan span) {
  // Days count into the hours, and the division drops the rest: 26 h 30 min gives 26.
  return span.Ticks() / engine::TimeSpan::TicksPerHour;
}

int64_t WholeTotalSeconds(engine::TimeSpan span) {
  return span.Ticks() / engine::TimeSpan::TicksPerSecond;
}

}  // namespace

engine::DateTime TimeUtil::Now() { return engine::Clock::Now() - deltaTime; }

std::string TimeUtil::GetTimerString(engine::TimeSpan remainingTime, bool showHours) {
  std::string minutesSeconds =
      engine::Format("{0:00}:{1:00}", remainingTime.Minutes(), remainingTime.Seconds());
  if (!showHours) return minutesSeconds;
  return PadTwo(WholeTotalHours(remainingTime)) + ":" + minutesSeconds;
}

std::string TimeUtil::GetTimerString(int64_t seconds, bool showHours) {
  std::string text = engine::Format("{0:00}:{1:00}", seconds % 3600 / 60, seconds % 60);
  // Hours show only from 3600 up, where the TimeSpan overload shows them even at zero: 3725 gives
  // "01:02:05" and 125 gives "02:05".
  if (showHours && seconds >= 3600) text = PadTwo(seconds / 3600) + ":" + text;
  return text;
}

std::string TimeUtil::GetTimerString(float seconds, bool showHours) {
  // A float beyond the 64-bit range (or NaN) must not reach the integer cast.
  int64_t whole = 0;
  if (std::isfinite(seconds)) {
    double t = std::trunc(static_cast<double>(seconds));
    // 9.2e18 lies just below 2^63, so whatever passes both tests fits the cast. NaN and the
    // infinities stay 0.
    if (t >= 9.2e18) {
      whole = INT64_MAX;
    } else if (t <= -9.2e18) {
      whole = INT64_MIN;
    } else {
      whole = static_cast<int64_t>(t);
    }
  }
  return GetTimerString(whole, showHours);
}

std::string TimeUtil::GetTimerString1(engine::TimeSpan remainingTime) {
  std::string out;
  GetTimerString1(remainingTime, out);
  return out;
}

void TimeUtil::GetTimerString1(engine::TimeSpan remainingTime, std::string& out) {
  const int64_t days = remainingTime.Ticks() / engine::TimeSpan::TicksPerDay;
  if (days >= 1) {
    engine::FormatInto(out, "{0}d {1}h {2}m {3}s", days, remainingTime.Hours(),
                       remainingTime.Minutes(), remainingTime.Seconds());
  } else {
    engine::FormatInto(out, "{0}h {1}m {2}s", remainingTime.Hours(), remainingTime.Minutes(),
                       remainingTime.Seconds());
  }
}

std::string TimeUtil::ConvertToHoursMinutesSeconds(engine::TimeSpan timeToConver) {
  const int64_t total = WholeTotalSeconds(timeToConver);
  // Hours do not wrap at a day: 90061 seconds give "25:01:01".
  return engine::Format("{0:00}:{1:00}:{2:00}", WholeTotalHours(timeToConver), total % 3600 / 60,
                        total % 60);
}

std::string TimeUtil::ConvertToDaysOrHoursMinutesSeconds(engine::TimeSpan timeToConver) {
  return ConvertToHoursMinutesSeconds(timeToConver);
}

engine::DateTime TimeUtil::GetNextRefreshTime() { return GetNextRefreshTime(Now()); }

engine::DateTime TimeUtil::GetNextRefreshTime(engine::DateTime now) {
  // 28 hours from midnight is 04:00 tomorrow. At exactly 04:00 the result is already the next
  // day's, so it is later than now.
  return now.Date().AddHours(now.Hour() < 4 ? 4 : 28);
}

void TimeUtil::UpdateServerTime(engine::DateTime serverTime, int32_t timeoffset) {
  // A device 10 seconds ahead of the server gives +10 seconds, which Now takes off again.
  deltaTime = engine::Clock::Now() - serverTime;
  time_offset = timeoffset;
}

void TimeUtil::UpdateTimeZone(int32_t deltime) { time_zone = deltime; }

engine::DateTime TimeUtil::GetOffsetServerTime(engine::DateTime servertime) {
  return servertime.AddHours(time_offset);
}

engine::DateTime TimeUtil::DateTimeFromUnixMillisecondsTime(double unixTimeStamp) {
  const engine::DateTime epoch = *engine::DateTime::FromUnixSeconds(0);
  return epoch.AddMilliseconds(unixTimeStamp).AddHours(time_zone);
}

engine::TimeSpan TimeUtil::GetRemainingTime(int64_t time, int64_t day) {
  // The callee takes milliseconds, hence the factor 1000. It also adds time_zone hours, so the
  // difference holds only if Now runs in that same zone.
  engine::DateTime end = DateTimeFromUnixMillisecondsTime(static_cast<double>(time) * 1000.0)
                             .AddDays(static_cast<double>(day));
  engine::TimeSpan left = end - Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

}  // namespace game
