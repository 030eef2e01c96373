#pragma once
// The game clock and the text forms of remaining times.

#include <cstdint>
#include <string>

#include "engine/core/resettable.h"
#include "engine/data/date_time.h"

namespace game {

class TimeUtil {
 public:
  // The game clock: the device's local clock minus deltaTime.
  static engine::DateTime Now();

  // Remaining-time texts.
  static std::string GetTimerString(engine::TimeSpan remainingTime, bool showHours);
  static std::string GetTimerString(int64_t seconds, bool showHours);
  static std::string GetTimerString(int32_t seconds, bool showHours) {
    return GetTimerString(static_cast<int64_t>(seconds), showHours);
  }
  // The seconds cut toward zero to a whole number first.
  static std::string GetTimerString(float seconds, bool showHours);
  // "2d 3h 4m 5s", or "3h 4m 5s" below one day.
  static std::string GetTimerString1(engine::TimeSpan remainingTime);
  // The same into `out`, reusing its storage (a countdown's text, every second).
  static void GetTimerString1(engine::TimeSpan remainingTime, std::string& out);
  static std::string ConvertToHoursMinutesSeconds(engine::TimeSpan timeToConver);
  static std::string ConvertToDaysOrHoursMinutesSeconds(engine::TimeSpan timeToConver);

  // The daily roll-over: today 04:00 while the hour is below 4, else tomorrow 04:00.
  static engine::DateTime GetNextRefreshTime();
  static engine::DateTime GetNextRefreshTime(engine::DateTime now);

  // Server time and Unix timestamps.
  static void UpdateServerTime(engine::DateTime serverTime, int32_t timeoffset);
  static void UpdateTimeZone(int32_t deltime);
  static engine::DateTime GetOffsetServerTime(engine::DateTime servertime);
  // 1970-01-01 00:00:00 UTC plus the milliseconds plus time_zone hours; saturates at the
  // calendar's ends.
  static engine::DateTime DateTimeFromUnixMillisecondsTime(double unixTimeStamp);
  // The Unix time (seconds) plus `day` days, minus Now; zero when that is negative.
  static engine::TimeSpan GetRemainingTime(int64_t time, int64_t day);

  // How far the game clock runs behind the device's.
  static inline engine::Resettable<engine::TimeSpan> deltaTime;
  static inline engine::Resettable<int32_t> time_zone = 0;  // hours added to Unix-time conversions
  static inline engine::Resettable<int32_t> time_offset = 0;  // hours added by GetOffsetServerTime
};

}  // namespace game
