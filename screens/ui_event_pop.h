#pragma once
// The invitation to a running event ("EventPopPanel"), the last step of the home pop-up chain:
// the event's title and description with an invitation line. Start makes the event current and
// starts its first sub-level behind the cloud; close just closes. Only the first press of
// either counts for one showing; the back key does nothing. Destroyed on close.

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"

namespace game {

class UIEventPop : public UIBase {
 public:
  // The director's slot: opens the invitation for a running event.
  static void Open(std::shared_ptr<EventData> curevent);

  void ShowUI(std::shared_ptr<EventData> curevent);
  void onClickStart();
  void onClickClose();
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;

  engine::Ref<engine::Button> startBtn, closeBtn;
  engine::Ref<engine::Text> titleText, infoText;
  int32_t ClickState = -1;  // -1 waiting for a choice, 1 start chosen, 0 closed
  std::shared_ptr<EventData> curEvent;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("startBtn", startBtn);
    v("closeBtn", closeBtn);
    v("titleText", titleText);
    v("infoText", infoText);
  }

 protected:
  void Start() override;  // binds both buttons
};

}  // namespace game
