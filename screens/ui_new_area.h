#pragma once
// Tells the player that a further area of the map has opened during a Find level, over the
// paused level: play flies the camera there (play resumes once the area's cloud has gone),
// close (or the back key) opens the area where the camera is and resumes at once. Only the
// first press counts; the popup is destroyed on close.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "interface/ui_base.h"

namespace game {

class UINewArea : public UIBase {
 public:
  // Opens for area 1 to 3; another index is logged and shows no picture (the unlock goes on).
  void ShowUI(int32_t areaindex);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  void ShowPopUp() override {}  // the new-area sound plays instead
  void onClickStart();
  void onClickClose();

  engine::Ref<engine::Button> playBtn, closeBtn;
  engine::Ref<engine::Image> AreaImage;
  int32_t unlockAreaIndex = 0;
  bool isShow = false;
  bool isClickClose = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("playBtn", playBtn);
    v("closeBtn", closeBtn);
    v("AreaImage", AreaImage);
  }

 protected:
  void Start() override;  // binds both buttons
};

}  // namespace game
