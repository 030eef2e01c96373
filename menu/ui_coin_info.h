#pragma once
// The coin info popup ("CoinInfoPanel"): why a map's coin mode is still closed. Its texts are
// the template's own; the close button and the back key close it.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "interface/ui_base.h"

namespace game {

class UICoinInfo : public UIBase {
 public:
  void ClickSystemBackBtn() override;

  engine::Ref<engine::Button> closeBtn;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("closeBtn", closeBtn);
  }

 protected:
  void Start() override;
};

}  // namespace game
