#pragma once
// The base of the level popups that offer something for a rewarded video (the out-of-lives
// and coin-bag popups): a video button, and a give-up button that shows only 1.2 s after the
// offer opens. The video's answer reaches OnVideoResult once, only while the offer is open.

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"
#include "screens/video_answer.h"

namespace game {

class VideoOfferPopup : public UIBase {
 public:
  static constexpr float GiveUpDelay = 1.2f;

  using UIBase::ShowUI;
  void CloseUI() override { UIBase::CloseUI(); }
  virtual void OnClickVideo() = 0;
  virtual void OnClickGiveUp() = 0;

  // Template fields
  engine::Ref<engine::Button> VideoBtn;
  engine::Ref<engine::Button> GiveUpBtn;
  engine::Ref<engine::CanvasGroup> GiveUpGroup;
  engine::Ref<engine::Text> RewardText;
  std::function<void()> OnComplete;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("VideoBtn", VideoBtn);
    v("GiveUpBtn", GiveUpBtn);
    v("GiveUpGroup", GiveUpGroup);
    v("RewardText", RewardText);
  }

 protected:
  void Start() override;  // binds the two buttons
  // Shows the popup with its callback, the give-up button hidden for a while.
  void Open(std::function<void()> callback);
  // The button sound, then the video under this analytics source.
  void AskVideo(const char* source);
  virtual void OnVideoResult(bool finished) = 0;
  // The base close: earlier video answers are dropped, the panel is hidden.
  void CloseOffer();
  // Runs the callback once.
  void Complete();
  // Taps count while the offer is open and not closing.
  bool CanTap() const { return isShow && !isPlayCloseAnima; }

 private:
  VideoAnswer video_;
};

}  // namespace game
