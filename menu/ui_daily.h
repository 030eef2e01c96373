#pragma once
// The calendar page of the menu ("DailyPanel"), kept for the whole run: today's area (day,
// month, map picture, play or finished-and-replay, the bar of counted days over the three
// boxes at 5, 15 and 30 days), then the days of up to 12 months up to today, newest first.
//
// Only two month blocks exist, in one scroll view; as the list scrolls, a block that leaves the
// view by more than half the blocks' span is laid out two months further on. A due box is paid
// through the reward box on arrival and after a calendar level; its claim is written where the
// box pays, so the payment and the claim land in one store commit.
//
// Contents: the page's operations; box check; month blocks; fields.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/data_reader.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"
#include "interface/ui_base.h"
#include "menu/menu_box_calls.h"
#include "menu/month_item.h"

namespace game {

class UIDaily : public UIBase {
 public:
  // The page's operations.
  void ShowUI() override;   // the first showing
  void CheckRefreshInfo();  // selected again: rebuilt after midnight or when a box is due
  void RefreshInfo(engine::DateTime playday);  // back from a calendar level
  void StartPlay(std::shared_ptr<DailyLevelData> curdata, engine::DateTime mcurDay);
  bool IsToday(const DailyLevelData* daydata) const;
  void OnClickBox(int32_t boxindex);
  void OnClickStartBtn();
  engine::DateTime StartDay() const { return mStartDay; }
  void SetStartDay(engine::DateTime value) { mStartDay = value.Date(); }
  void UpdateButtom() {}
  // Redraws the cells that show `day` in both blocks.
  void RefreshDay(engine::DateTime day);

  // Box check: pays one due box (isCanClick stays false until its popup completes).
  void FirstCheckBoxReward();
  // Box segment k of a counter: the first box whose day count is not reached yet, else 2.
  static int32_t BoxSegment(int32_t counter);
  // The bar's value for a counter.
  float SliderValueFor(int32_t counter) const;

  // Month blocks.
  void UpdateInfo();
  void UpdateTopInfo();
  void UpdateMonthItem(int32_t index, int32_t realIndex);
  void UpdateScrollInfo();
  void OnScrollMove(engine::Vec2 delta);

  engine::DateTime mStartDay = *engine::DateTime::FromParts(2024, 1, 1);
  std::vector<engine::Ref<engine::Text>> BoxDaysText;
  engine::DateTime CurMonth;
  engine::DateTime CurSelectDay;
  engine::Ref<engine::Text> curDayText, curMonthText;
  engine::Ref<engine::CanvasGroup> startgroup, finishgroup;
  std::vector<engine::Ref<MonthItem>> allMonth;
  engine::Ref<engine::Button> curStartBtn, curFinishBtn;
  engine::Ref<engine::Slider> boxSlider;
  std::vector<std::pair<float, float>> targetSliderValues;
  std::vector<engine::Ref<engine::CanvasGroup>> normalBoxs, openBoxs;
  std::vector<engine::Ref<engine::Image>> BoxImages;
  std::vector<engine::DateTime> monthList;  // first days, newest first
  float StartValue = 970;
  float HalfArea = 0;
  float MaxAreaY = 0;
  std::shared_ptr<DailyLevelData> curLevelData;
  RowList<DailyBoxData> allBoxData;  // copy of the model's boxes of the current group
  int32_t curSliderNum = 0;
  int32_t curClaimBox = 0;
  bool isCanClick = false;
  engine::Ref<ImageLoadingUI> mapImageUI;
  RewardTipsBubble uiRewardTipsPop;
  std::vector<engine::Ref<engine::Button>> BoxBtns;
  int32_t curTipShowIndex = -1;
  engine::Ref<engine::Transform> TipsPoint;
  bool isShow = false;
  engine::Ref<engine::CanvasGroup> TodayGroup;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("BoxDaysText", BoxDaysText);
    v("curDayText", curDayText);
    v("curMonthText", curMonthText);
    v("startgroup", startgroup);
    v("finishgroup", finishgroup);
    v("allMonth", allMonth);
    v("curStartBtn", curStartBtn);
    v("curFinishBtn", curFinishBtn);
    v("boxSlider", boxSlider);
    v("normalBoxs", normalBoxs);
    v("openBoxs", openBoxs);
    v("BoxImages", BoxImages);
    v("StartValue", StartValue);
    v("mapImageUI", mapImageUI);
    v("BoxBtns", BoxBtns);
    v("TipsPoint", TipsPoint);
    v("TodayGroup", TodayGroup);
  }

 protected:
  void Awake() override;  // answers the menu's and the director's calls
  void Start() override;  // binds the start and box buttons
  void OnDestroy() override;

 private:
  void CopyModel();
  // A month's block height: the title area and its rows of days up to today.
  float MonthHeight(int32_t realIndex, float rowSize) const;
  // After a long jump: the block far from the view moves next to the other; true when moved.
  bool KeepBlocksTogether(float y);
  bool BoxDue() const;
  // The box picture of a row's mBox, none (logged) outside the template's boxes.
  template <class T>
  T* BoxPart(std::vector<engine::Ref<T>>& parts, int32_t mBox, const char* what);

  bool boxOpen_ = false;  // a box popup of this page is open
  bool buttonsBound_ = false;
};

}  // namespace game
