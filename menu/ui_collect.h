#pragma once
// The collection album ("CollectPanel"): category tabs over a recycling list of three cells a
// row, the entry bubble, and the box slider that pays the due boxes of the collection chain
// through the top reward box. Made for every opening and destroyed on close.
//
// Seen marks: rows that have come above the bottom board put their new entries in ReadList;
// the model marks them seen when the player changes tab or leaves the album.
//
// Boxes: 0.3 s after opening each due box is paid in turn. The chain moves on only in the
// reward box's payment (one store commit with the coins), so a box the app dies before paying
// stays due and a paid box is never paid again. A box that closes unpaid ends the round with
// the box still due; tabs and back wait until the round ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/data_reader.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "menu/collect_triple_item.h"
#include "menu/collect_type_item.h"

namespace game {

class UICollect : public UIBase {
 public:
  // Opening; the callback runs after the album has closed.
  void ShowUI(std::function<void()> onFinishedCall);
  void ShowUI() override { ShowUI(nullptr); }
  void OnClickTypeBtn(int32_t clicktype);
  void OnClickItem(CollectItem* item, int32_t state);
  void UpdateTypeNew(int32_t updatetype);
  void OnClickBox();
  void OnClickBack();
  void ClickSystemBackBtn() override;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;

  // The slider: animated from TempSliderNum to the model's progress (ShowProgress), or drawn
  // at once; then onComplete.
  void UpdateSliderInfo(bool ShowProgress, std::function<void()> onComplete);
  // Pays the next due box, or ends the round (tabs and back react again).
  void CheckCollectBox();
  // Hides the entry bubble.
  void HideInfo();

  engine::Ref<engine::Button> BackBtn;
  std::vector<engine::Ref<CollectTypeItem>> TypeList;
  std::vector<CollectTripleItem*> ItemUIList;
  engine::Ref<UIWrapController> curWrapCon;
  int32_t MaxCount = 0;
  int32_t CurSelectType = 1;
  RowList<ItemData> ItemDataList;
  RowList<CatCollectData> CatDataList;
  std::vector<std::string> ReadList;
  engine::Ref<engine::Transform> BottomBord;
  engine::Vec3 BottomPos;
  engine::Ref<engine::Slider> BoxSlider;
  engine::Ref<engine::Text> BoxSliderText;
  engine::Ref<engine::Button> BoxBtn;
  std::vector<engine::Ref<engine::CanvasGroup>> BoxsGroup;
  std::vector<engine::Ref<engine::Image>> BoxsImage;
  std::vector<engine::Ref<engine::CanvasGroup>> OpenBoxsGroup;
  std::shared_ptr<CollectBoxData> curBoxData;
  bool isComplete = false;
  int32_t curSliderNum = 0;
  int32_t TempSliderNum = 0;
  int32_t TargetSliderNum = 0;
  bool isCanClick = false;
  engine::Ref<engine::GameObject> uiRewardTipsPop;  // the box button's reward preview
  std::function<void()> OnCloseCallBack;
  engine::Ref<engine::CanvasGroup> InfoGroup;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::RectTransform> InfoRect;
  bool IsShowInfo = false;
  std::string curShowName;
  float infoShowTime = 0;
  bool isShowCat = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("BackBtn", BackBtn);
    v("TypeList", TypeList);
    v("curWrapCon", curWrapCon);
    v("BottomBord", BottomBord);
    v("BoxSlider", BoxSlider);
    v("BoxSliderText", BoxSliderText);
    v("BoxBtn", BoxBtn);
    v("BoxsGroup", BoxsGroup);
    v("BoxsImage", BoxsImage);
    v("OpenBoxsGroup", OpenBoxsGroup);
    v("InfoGroup", InfoGroup);
    v("InfoText", InfoText);
    v("InfoRect", InfoRect);
  }

 protected:
  void Start() override;   // binds the back and box buttons
  void Update() override;  // the bubble's countdown

 private:
  void BuildList(int32_t type);
  void OnWrapItem(int32_t wrapIndex, int32_t realIndex);
  void MarkRowsUnread();
  void UpdateReadState();
  void UpdateSelectType();
  void UpdateItemInfoAreaPos();
  void SetSliderValue(float v);
  void DrawSliderText();
  void SetTopCoin(bool isTop);
  // Ends a box round: the coin counter back, tabs and back react.
  void EndBoxRound();
  engine::Vec3 EffectPos(engine::Transform* t) const;
  // The box picture entry of a 1-based box number, or -1 (logged) when the template has none.
  int32_t BoxIndex(int32_t mBox, size_t count) const;

  bool listening_ = false;
  engine::Tween sliderTween_;
  uint64_t boxSerial_ = 0;  // answers of an earlier opening's box are dropped
};

}  // namespace game
