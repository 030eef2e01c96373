#pragma once
// One button of the menu's bottom bar: opens its page, shows the selected look (a grown
// icon over a highlight), a lock hint on the pages a first-level player cannot open yet,
// and the red dot of the Daily and Challenge pages.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"

namespace game {

class MenuBtnItem : public engine::Component {
 public:
  void OnClickMenuItem();
  // The selected look when this button opens `type`, else the plain one.
  void UpdateSelect(MENUBTN type);
  // Hides this button's lock hint unless this button opens `type`.
  void UpdateUnlockInfo(MENUBTN type);
  void SetUnlockState(bool shown);
  void CheckShowRedPoint();
  void ClickRedPoint();

  MENUBTN curType = MENUBTN::None;
  engine::Ref<engine::Button> MenuBtn;
  engine::Ref<engine::CanvasGroup> SelectBGGroup;
  engine::Ref<engine::RectTransform> SelectBG;
  engine::Ref<engine::RectTransform> FlagTra;
  engine::Ref<engine::CanvasGroup> RedPointGroup;
  engine::Ref<engine::CanvasGroup> UnlockGroup;
  engine::Ref<engine::Text> UnlockText;
  bool IsShowUnlockTips = false;
  bool isShowRedPoint = false;
  float MinScaleValue = 0.73f;
  float AnimaTime = 0.3f;

  template <class V>
  void Fields(V& v) {
    v("curType", curType);
    v("MenuBtn", MenuBtn);
    v("SelectBGGroup", SelectBGGroup);
    v("SelectBG", SelectBG);
    v("FlagTra", FlagTra);
    v("RedPointGroup", RedPointGroup);
    v("UnlockGroup", UnlockGroup);
    v("UnlockText", UnlockText);
  }

 protected:
  void Start() override;

 private:
  bool Locked() const;
  const char* RedPointKey() const;
};

}  // namespace game
