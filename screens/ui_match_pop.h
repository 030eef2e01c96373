#pragma once
// The invitation to try the current map's Match game. Nothing in the game opens it (the level
// screen's hook for it does nothing); it pauses the level while it shows and is destroyed on
// every close.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "interface/ui_base.h"

namespace game {

class UIMatchPop : public UIBase {
 public:
  void ShowUI() override;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  void OnClickStart();
  void OnClickNotNow();

  engine::Ref<engine::Button> startBtn;
  engine::Ref<engine::Button> NotNowBtn;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("startBtn", startBtn);
    v("NotNowBtn", NotNowBtn);
  }

 protected:
  void Start() override;  // binds the two buttons

 private:
  bool leaving_ = false;  // the Match game is on its way: the level is not resumed
};

}  // namespace game
