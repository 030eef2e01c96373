#pragma once
// The exit dialog the back key opens on the main page: "Yes" quits through the native
// bridge, "No" and the back key close it.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "interface/ui_base.h"

namespace game {

class UIExit : public UIBase {
 public:
  void ClickSystemBackBtn() override;  // as "No"

  engine::Ref<engine::Button> YesBtn;
  engine::Ref<engine::Button> NoBtn;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("YesBtn", YesBtn);
    v("NoBtn", NoBtn);
  }

 protected:
  void Start() override;  // binds the two buttons

 private:
  void ClickNo();
};

}  // namespace game
