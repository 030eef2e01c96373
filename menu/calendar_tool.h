#pragma once
// Month facts for the calendar page: days in a month, the weekday of its first day, names and
// the compact year-month and year-month-day texts. Placed in the game scene; it remembers the
// device clock when created.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/date_time.h"
#include "foundation/singleton.h"

namespace game {

class CalendarTool : public SingletonScene<CalendarTool> {
 public:
  int32_t GetMonthDays(engine::DateTime caltime) const;       // Gregorian, 29 in a leap February
  int32_t GetMonthFirstWeekDay(engine::DateTime date) const;  // Sunday 0
  std::string GetMonthName(engine::DateTime date) const;      // "January" ...
  std::string GetMonthStr(engine::DateTime date) const;       // "202403"
  std::string GetDayStr(engine::DateTime date) const;         // "20240305"
  // True when the date lies in another month (or year) than CurDateTime.
  bool ShowNextMonth(engine::DateTime date) const;

  engine::DateTime CurDateTime;
  std::vector<std::string> WeekDay{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Indexed by the month number; entry 0 is a placeholder.
  std::vector<std::string> MonthName{"Month",   "January",  "February", "March",  "April",
                                     "May",     "June",     "July",     "August", "September",
                                     "October", "November", "December"};

 protected:
  void Awake() override;
};

}  // namespace game
