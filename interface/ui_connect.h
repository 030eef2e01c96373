#pragma once
// The no-network panel over everything (the cloud included): the message is the template's,
// the button reads "OK" or "Retry". Its button or the back key closes it, and the caller's
// callback runs once per showing, when the player answers.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class UIConnect : public UIBase {
 public:
  void ShowUI(bool isOk, std::function<void()> mOnComplete);
  using UIBase::ShowUI;
  void ClickOk(engine::GameObject* go);
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;

  engine::Ref<engine::GameObject> OkBtn;
  engine::Ref<engine::Text> OkText;
  std::function<void()> OnComplete;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("OkBtn", OkBtn);
    v("OkText", OkText);
  }

 protected:
  void Start() override;  // binds the button
};

}  // namespace game
