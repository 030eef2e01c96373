#pragma once
// The out-of-coin popup: tells the price the player's coins do not cover and offers coins for
// rewarded videos, a few a day ("VideoCoinAdd" coins each, "VideoCoinMaxTimes" a day). The
// day's count ("VideoLimit") resets when the popup opens after the stored reset time
// ("VideoLimitDay", the next 04:00); a stored time that does not read counts as absent. A
// finished video pays at once and the popup stays open. Destroyed on every close.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"
#include "screens/video_answer.h"

namespace game {

class UIOutOfCoin : public UIBase {
 public:
  // Opened by the premium purchase with the price the coins do not cover.
  void ShowUI(int32_t price);
  // Opened by the coin shop for a tool: its own wording, and `onClosed` once it closes.
  void ShowUIForTool(int32_t price, std::function<void()> onClosed);
  using UIBase::ShowUI;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  // The buttons.
  void OnClickCloseBtn();
  void OnClickAdBtn();
  // The host's answer to the video of OnClickAdBtn.
  void DoubleVideoFinish(bool IsFinish);
  // Writes the next 04:00 as the reset time and zeroes the count.
  static void RefreshLimitDate();
  // Videos watched today, after the reset rule.
  static int32_t VideosToday();

  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::CanvasGroup> AdGroup;    // the video offer
  engine::Ref<engine::CanvasGroup> NoAdGroup;  // no video left today
  engine::Ref<engine::Text> AddCoinText;
  engine::Ref<engine::Text> LimitTimesText;
  engine::Ref<engine::Button> AdBtn;
  int32_t VideoMaxTime = 3;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("InfoText", InfoText);
    v("AdGroup", AdGroup);
    v("NoAdGroup", NoAdGroup);
    v("AddCoinText", AddCoinText);
    v("LimitTimesText", LimitTimesText);
    v("AdBtn", AdBtn);
  }

 protected:
  void Start() override;  // binds the buttons

 private:
  void Open(int32_t price, const std::string& infoKey, const std::string& infoDefault);
  // The offer or the no-video look, with the videos left.
  void ShowOffer(int32_t watched);

  VideoAnswer video_;
  std::function<void()> onClosed_;
};

}  // namespace game
