#pragma once
// One month block of the calendar page: a 110-unit title area, then the month's days up to
// today, newest first, two to a row in its own recycling list. The page has two blocks in one
// scroll view and moves each one two months on as it leaves the view.
//
// Lengths run down the shared list content from its top: the block starts at `start`, its rows
// at start + 110 (the list's StartValue) and it ends at the list's MaxAreaSize.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/data/date_time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/ui_wrap_controller.h"
#include "menu/daily_ui_double_item.h"

namespace game {

class MonthItem : public engine::Component {
 public:
  static constexpr float TitleArea = 110;
  static constexpr float FreeStart = 180;  // list start of a free block

  // Frees the block (no month), keeping it drawn as it is.
  void Init();
  void UpdateInfo(int32_t Realindex, float startValue, engine::DateTime monthday,
                  engine::DateTime curday);
  void Hide();
  void RefreshDay(engine::DateTime day, engine::DateTime curDay);
  engine::Vec3 GetMidPos() const { return MidPos; }
  // The month's position in the page's month list, -1 when free.
  int32_t RealIndex() const { return index; }
  float ListStart() const { return curWrapCon ? curWrapCon->StartValue : FreeStart; }
  float ListEnd() const { return curWrapCon ? curWrapCon->MaxAreaSize : 0; }
  float RowSize() const { return curWrapCon ? curWrapCon->ItemSize : 0; }

  engine::Ref<engine::RectTransform> MonthTra;
  engine::Ref<engine::Text> MonthText;
  engine::Ref<UIWrapController> curWrapCon;
  std::vector<DailyUIDoubleItem*> doubleItems;
  int32_t MaxDoubelCount = 0;
  engine::DateTime curMonth;
  engine::DateTime curDay;
  int32_t DaysInMonth = 0;
  int32_t ShowDays = 0;
  int32_t index = -1;
  std::vector<engine::DateTime> DayList;  // newest first
  engine::Vec3 MidPos;
  bool IsShow = false;
  engine::Ref<engine::CanvasGroup> CurGroup;

  template <class V>
  void Fields(V& v) {
    v("MonthTra", MonthTra);
    v("MonthText", MonthText);
    v("curWrapCon", curWrapCon);
    v("CurGroup", CurGroup);
  }

 private:
  void OnWrapMapItem(int32_t wrapIndex, int32_t realIndex);
};

}  // namespace game
