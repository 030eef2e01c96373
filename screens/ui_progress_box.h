#pragma once
// The find-box chain panel: every box of the chain as a row (ProgressBoxInfoItem), two bars
// along the list marking the current box, and the countdown to the daily refresh. Opened
// with a full current box it claims it: the box pays through the upper reward box, and the
// chain moves on (FindBoxItem::NextBox) in the same call as the payment, so a kill with the
// box open leaves the box claimable. Over a level it pauses play.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "screens/progress_box_info_item.h"

namespace game {

class UIRewardTipsPop;

class UIProgressBox : public UIBase {
 public:
  // Opens the panel on the chain; oncallback runs once it has closed.
  void ShowUI(const std::vector<std::shared_ptr<FindBoxData>>& allBoxData,
              std::shared_ptr<FindBoxData> mcurBoxData, int32_t curFindProgress,
              engine::DateTime nexttime, std::function<void()> oncallback);
  // Toggles the reward preview of one row's box.
  void OnClickBox(engine::Transform* boxtra, FindBoxData& bonusData);
  void OnClickClose();
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;

  // The bars' values for the box starting at curstart: {mid, top}; a chain of one box or none
  // has both full.
  static std::pair<float, float> LeftSliderValues(
      const std::vector<std::shared_ptr<FindBoxData>>& boxes, int32_t curstart);
  bool CanClick() const { return isCanClick; }
  bool IsClaiming() const { return IsClaimingBox; }

  engine::Ref<engine::Button> Closebtn;
  engine::Ref<engine::Text> TimeText;
  engine::Ref<engine::Slider> curSliderMid, curSliderTop;
  std::vector<engine::Ref<ProgressBoxInfoItem>> Itemslist;  // rows beyond the chain stay hidden
  engine::Ref<engine::RectTransform> midSliderRect, topSliderRect, ContentRect;
  engine::Ref<engine::ScrollRect> curScrollRect;
  engine::Ref<engine::CanvasGroup> RectGroup;
  float singleItemDelta = 300;

  std::vector<std::shared_ptr<FindBoxData>> AllData;
  std::shared_ptr<FindBoxData> curBoxData;
  int32_t curDataStart = 0;
  int32_t curProgress = 0;
  int32_t LastProgress = 0;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("Closebtn", Closebtn);
    v("TimeText", TimeText);
    v("curSliderMid", curSliderMid);
    v("curSliderTop", curSliderTop);
    v("Itemslist", Itemslist);
    v("midSliderRect", midSliderRect);
    v("topSliderRect", topSliderRect);
    v("ContentRect", ContentRect);
    v("curScrollRect", curScrollRect);
    v("RectGroup", RectGroup);
    v("singleItemDelta", singleItemDelta);
  }

 protected:
  void Start() override;  // binds the close button

 private:
  void UpdateRect();
  void UpdateLeftSlider();
  void AnimaMoveLeftSlider(float time);
  void CheckClaimBox();
  engine::Routine NextBox(engine::Ref<ProgressBoxInfoItem> curitem);
  ProgressBoxInfoItem* getcurItem(const std::string& id, int32_t* index);
  engine::TimeSpan GetRemainingTime() const;
  engine::Routine updateTimer();
  void SetListLocked(bool locked);
  void LiftCoins(bool lift);

  engine::DateTime NextTime;
  engine::TimeSpan remainingtime;
  bool IsShowTime = false;
  bool isCanClick = false;
  bool IsClaimingBox = false;
  engine::Ref<UIRewardTipsPop> uiRewardTipsPop;
  std::string curTipsShowID;
  std::function<void()> OnCallBackFun;
  engine::RoutineHandle timer_;
  bool bound_ = false;
  engine::Vec2 rowBase_;
  bool rowBaseSet_ = false;
};

}  // namespace game
