#pragma once
// The tool purchase popup: one magnifier, compass or time tool for 150 coins, or for one
// rewarded video. The coin button shows only when the player can pay; a skipped video leaves
// the popup open with nothing given. Its callback runs once when it closes, with true when a
// tool was obtained. Destroyed on every close.

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "interface/ui_base.h"
#include "screens/video_answer.h"

namespace game {

class UIBuyTool : public UIBase {
 public:
  static constexpr int32_t Price = 150;

  // Opens for Magnifier, Compass or AddTime.
  void ShowUI(ToolType tool, std::function<void(bool)> callback);
  using UIBase::ShowUI;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  // The buttons.
  void OnClickCoin();
  void OnClickAd();
  void OnClickClose();

  // Template fields
  ToolType curToolType = ToolType::None;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> InfoText;
  std::vector<engine::Ref<engine::CanvasGroup>> AdToolsGroup;  // Magnifier, Compass, AddTime
  std::vector<engine::Ref<engine::CanvasGroup>> ToolsGroup;
  std::vector<engine::Ref<engine::Text>> CoinText;
  engine::Ref<engine::CanvasGroup> CoinGroup;
  engine::Ref<engine::CanvasGroup> noCoinGroup;
  engine::Ref<engine::Button> AdBtn;
  engine::Ref<engine::Button> CoinBtn;
  std::function<void(bool)> OnFinishedCallBack;
  bool IsBuy = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("TitleText", TitleText);
    v("InfoText", InfoText);
    v("AdToolsGroup", AdToolsGroup);
    v("ToolsGroup", ToolsGroup);
    v("CoinText", CoinText);
    v("CoinGroup", CoinGroup);
    v("noCoinGroup", noCoinGroup);
    v("AdBtn", AdBtn);
    v("CoinBtn", CoinBtn);
  }

 protected:
  void Start() override;  // binds the buttons

 private:
  void OnVideoResult(bool finished);
  // One more of the current tool in the profile.
  void AddTool();

  VideoAnswer video_;
};

}  // namespace game
