#pragma once
// The rules of an event ("EventTipsPanel"), opened from a list card's rules button: the number
// of levels and the three box conditions, with outlined highlights. Its button or the back key
// closes it; destroyed on close.

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "foundation/table_rows_modes.h"
#include "interface/rich_text2.h"
#include "interface/ui_base.h"

namespace game {

class UIEventTips : public UIBase {
 public:
  void ShowUI(const EventData& curdata);
  void OnClickCloseBtn();
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override { OnClickCloseBtn(); }

  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<RichText2> levelInfoText;
  std::vector<engine::Ref<RichText2>> boxInfoText;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("levelInfoText", levelInfoText);
    v("boxInfoText", boxInfoText);
  }

 protected:
  void Start() override;  // binds the close button
};

}  // namespace game
