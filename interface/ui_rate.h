#pragma once
// The rating prompt: "Rate" leads to the host's rating flow, "No" and the corner button (and
// the back key) close it. During a level it pauses the level screen while it shows; its
// callback runs when it closes, whatever the player chose. Destroyed on every close. Asked
// while a level's collection toast is up, it shows once the toast has gone (or not at all if
// the level ended meanwhile, the callback running then).

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "interface/ui_base.h"

namespace game {

class UIRate : public UIBase {
 public:
  void ShowUI(std::function<void()> onfinished);
  using UIBase::ShowUI;
  void OnClickRate();
  void OnClickClose();
  void ClickSystemBackBtn() override;
  void OnCloseUI() override;

  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Button> RateBtn;
  engine::Ref<engine::Button> NoBtn;
  bool isShow = false;
  std::function<void()> OnCallBack;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("RateBtn", RateBtn);
    v("NoBtn", NoBtn);
  }

 protected:
  void Start() override;  // binds the three buttons

 private:
  void WaitForToast(std::function<void()> onfinished);
};

}  // namespace game
