#pragma once
// What both start popups share: a title, a rules line and the one button. The level screen is
// up but its clocks wait; closing the popup starts the countdown of a timed mode and play,
// then the popup is destroyed (it is made again for the next level).

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class UIStartPopup : public UIBase {
 public:
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void onClickStart();

  engine::Ref<engine::Button> startBtn;
  engine::Ref<engine::Text> titleText, infoText;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("startBtn", startBtn);
    v("titleText", titleText);
    v("infoText", infoText);
  }

 protected:
  void Start() override;  // binds the start button
};

}  // namespace game
