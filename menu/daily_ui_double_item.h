#pragma once
// A row of two calendar days.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/date_time.h"
#include "menu/daily_ui_item.h"

namespace game {

class DailyUIDoubleItem : public engine::Component {
 public:
  // A day given as the minimum date hides its cell.
  void UpdateInfo(engine::DateTime day1, engine::DateTime day2, engine::DateTime curDay);
  void UpdateDay(engine::DateTime day, engine::DateTime curDay);

  engine::Ref<DailyUIItem> MapItem1, MapItem2;

  template <class V>
  void Fields(V& v) {
    v("MapItem1", MapItem1);
    v("MapItem2", MapItem2);
  }
};

}  // namespace game
