/*
 * Passes dates on to a row's two day cells; UpdateDay asks both, and each compares the day with
 * its own before redrawing.
 */
#include "menu/daily_ui_double_item.h"

namespace game {

void DailyUIDoubleItem::UpdateInfo(engine::DateTime day1, engine::DateTime day2,
                                   engine::DateTime curDay) {
  if (MapItem1) MapItem1->UpdateInfo(day1, curDay);
  if (MapItem2) MapItem2->UpdateInfo(day2, curDay);
}

void DailyUIDoubleItem::UpdateDay(engine::DateTime day, engine::DateTime curDay) {
  if (MapItem1) MapItem1->RefreshInfo(day, curDay);
  if (MapItem2) MapItem2->RefreshInfo(day, curDay);
}

}  // namespace game
