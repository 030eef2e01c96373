#pragma once
// The video coin bag's popup: its coins ("FindVideoCoinReward", 50 by default) for a rewarded
// video, or give up. While it shows the level is paused and its coin counter lifted above the
// popup; a watched video pays once, the coins fly to the counter and the popup closes when they
// have landed. Kept (hidden) after closing.

#include <functional>

#include "screens/video_offer_popup.h"

namespace game {

class UIFindCoin : public VideoOfferPopup {
 public:
  // The callback (may be none) runs after the popup closes.
  void ShowUI(std::function<void()> callback);
  using VideoOfferPopup::ShowUI;
  void OnCloseUI() override;
  void OnClickVideo() override;
  void OnClickGiveUp() override;
  // The coins a watched video pays; a negative setting counts as none.
  static int32_t Reward();

  template <class V>
  void Fields(V& v) {
    VideoOfferPopup::Fields(v);
  }

 protected:
  void OnVideoResult(bool finished) override;

 private:
  bool paying_ = false;  // the coins are flying: the buttons wait for the close
};

}  // namespace game
