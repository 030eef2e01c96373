#pragma once
// The rules of a Daily level on a gray map (its items light up when found). Closing it starts
// the countdown and play, then the popup is destroyed.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class UIStartGrayInfo : public UIBase {
 public:
  void ShowUI() override;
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
