/*
 * Fills one month's block with its days, newest first, two to a row. UpdateInfo places the title,
 * collects the days and sets up the recycling list, which then calls OnWrapMapItem to fill a row;
 * Hide and Init put the list back to its free values. IsShow gates row filling and RefreshDay, so
 * a hidden block ignores both.
 */
#include "menu/month_item.h"

#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "menu/calendar_tool.h"

namespace game {

namespace {

int32_t DaysOf(engine::DateTime month) {
  if (CalendarTool* tool = CalendarTool::Instance()) return tool->GetMonthDays(month);
  const engine::DateTime first = *engine::DateTime::FromParts(month.Year(), month.Month(), 1);
  // Adding 0.5 before the cast rounds to the nearest day, so a difference of 30.99 still gives 31
  // rather than 30.
  return static_cast<int32_t>((first.AddMonths(1) - first).TotalDays() + 0.5);
}

}  // namespace

void MonthItem::Init() {
  index = -1;
  if (curWrapCon) {
    curWrapCon->StartValue = FreeStart;
    curWrapCon->MaxAreaSize = 0;
  }
}

void MonthItem::UpdateInfo(int32_t Realindex, float startValue, engine::DateTime monthday,
                           engine::DateTime curday) {
  IsShow = true;
  index = Realindex;
  curMonth = monthday;
  curDay = curday.Date();
  if (MonthTra) {
    engine::Vec3 p = MonthTra->localPosition();
    // The y axis points up, so distances down the content are negative: a startValue of 180 gives
    // 30 - 290 = -260.
    p.y = 30 - (startValue + TitleArea);
    MonthTra->SetLocalPosition(p);
  }
  if (MonthText) {
    const int32_t month = monthday.Month();
    ExpandMethod::SetText(
        MonthText.Get(),
        StrDictionary::GetDictionaryString(GameDefine::MonthNames[static_cast<size_t>(month - 1)],
                                           "{0} Month", month));
  }
  DaysInMonth = DaysOf(monthday);
  Tools::SetGroupState(CurGroup.Get(), true);
  DayList.clear();
  // Counting down gives the newest-first order, and days after curDay are left out: on the 10th
  // the current month gets 10 entries, a past month all of its days.
  for (int32_t d = DaysInMonth; d >= 1; --d) {
    auto day = engine::DateTime::FromParts(monthday.Year(), monthday.Month(), d);
    if (day && *day <= curDay) DayList.push_back(*day);
  }
  ShowDays = static_cast<int32_t>(DayList.size());
  // Rounds up, so 31 days need 16 rows and the last one holds a single day.
  MaxDoubelCount = (ShowDays + 1) / 2;
  const float rowStart = startValue + TitleArea;
  if (curWrapCon) {
    curWrapCon->StartValue = rowStart;
    doubleItems = curWrapCon->InitWarp<DailyUIDoubleItem>(
        MaxDoubelCount, [this](int32_t w, int32_t r) { OnWrapMapItem(w, r); }, false);
    curWrapCon->ResetPos(false);
    curWrapCon->MaxAreaSize = rowStart + RowSize() * static_cast<float>(MaxDoubelCount);
  }
  MidPos =
      engine::Vec3{0, -1, 0} * (rowStart + RowSize() * static_cast<float>(MaxDoubelCount) * 0.5f);
}

void MonthItem::OnWrapMapItem(int32_t wrapIndex, int32_t realIndex) {
  if (realIndex < 0 || !IsShow || realIndex >= MaxDoubelCount) return;
  if (wrapIndex < 0 || wrapIndex >= static_cast<int32_t>(doubleItems.size())) return;
  DailyUIDoubleItem* row = doubleItems[static_cast<size_t>(wrapIndex)];
  if (!row) return;
  // Past the end of DayList, as in the second cell of an odd month's last row, MinValue stands for
  // no day.
  auto dayAt = [this](size_t i) {
    return i < DayList.size() ? DayList[i] : engine::DateTime::MinValue();
  };
  const size_t first = static_cast<size_t>(realIndex) * 2;
  row->UpdateInfo(dayAt(first), dayAt(first + 1), curDay);
}

void MonthItem::Hide() {
  IsShow = false;
  Tools::SetGroupState(CurGroup.Get(), false);
  index = -1;
  if (curWrapCon) {
    curWrapCon->StartValue = FreeStart;
    curWrapCon->MaxAreaSize = 0;
  }
}

void MonthItem::RefreshDay(engine::DateTime day, engine::DateTime today) {
  if (!IsShow) return;
  for (DailyUIDoubleItem* row : doubleItems)
    if (row) row->UpdateDay(day, today);
}

}  // namespace game
