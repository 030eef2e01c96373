/*
 * Derives month facts and date texts from the date passed in; ShowNextMonth alone also reads
 * CurDateTime, which Awake fills from the clock.
 */
#include "menu/calendar_tool.h"

#include "engine/data/clock.h"
#include "engine/data/format.h"

namespace game {

void CalendarTool::Awake() {
  SingletonScene<CalendarTool>::Awake();
  CurDateTime = engine::Clock::Now();
}

int32_t CalendarTool::GetMonthDays(engine::DateTime caltime) const {
  return engine::DateTime::DaysInMonth(caltime.Year(), caltime.Month());
}

int32_t CalendarTool::GetMonthFirstWeekDay(engine::DateTime date) const {
  auto first = engine::DateTime::FromParts(date.Year(), date.Month(), 1);
  // A date that cannot be built yields 0, which callers cannot tell from Sunday.
  return first ? static_cast<int32_t>(first->GetDayOfWeek()) : 0;
}

std::string CalendarTool::GetMonthName(engine::DateTime date) const {
  // The unsigned cast turns a negative month into a huge number, so one upper bound check covers
  // both ends.
  const auto month = static_cast<size_t>(date.Month());
  return month < MonthName.size() ? MonthName[month] : std::string{};
}

std::string CalendarTool::GetMonthStr(engine::DateTime date) const {
  return engine::Format("{0}{1:D2}", date.Year(), date.Month());
}

std::string CalendarTool::GetDayStr(engine::DateTime date) const {
  return engine::Format("{0}{1:D2}{2:D2}", date.Year(), date.Month(), date.Day());
}

bool CalendarTool::ShowNextMonth(engine::DateTime date) const {
  // The year counts too: March 2023 differs from March 2024.
  return date.Year() != CurDateTime.Year() || date.Month() != CurDateTime.Month();
}

}  // namespace game
