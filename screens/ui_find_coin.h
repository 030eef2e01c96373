#pragma once
// The video coin bag's popup: its coins ("FindVideoCoinReward", 50 by default) for a rewarded
// video, or give up. While it shows the level is paused and its coin counter lifted above the
// popup; a watched video pays once, the coins fly to the counter and the popup closes when they
// have landed. Kept (hidden) after closing.

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"
#include "screens/video_answer.h"

namespace game {

class UIFindCoin : public UIBase {
 public:
  static constexpr float GiveUpDelay = 1.2f;

  // The callback (may be none) runs after the popup closes.
  void ShowUI(std::function<void()> callback);
  using UIBase::ShowUI;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void OnClickVideo();
  void OnClickGiveUp();
  // The coins a watched video pays; a negative setting counts as none.
  static int32_t Reward();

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

 private:
  void OnVideoResult(bool finished);

  VideoAnswer video_;
  bool paying_ = false;  // the coins are flying: the buttons wait for the close
};

}  // namespace game
