#pragma once
// The ad-loading overlay: a moment of spinner before an interstitial or a rewarded video is
// asked for. An interstitial always ends it after its waits, so the flow behind it goes on;
// when no video comes it offers a cancel button and waits for the player.

#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "interface/ui_base.h"

namespace game {

class UIAdLoading : public UIBase {
 public:
  // 1 s of spinner, the interstitial, 0.2 s, then the callback and the close.
  void ShowInter(std::function<void()> OnAdFinished);
  // 1 s, then a rewarded video; none ready: the cancel button 4 s later.
  void ShowVideo(std::function<void()> OnAdCancle);
  void ShowLoading();
  void HideLoading();
  void OnClickCancle();
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;

  engine::Ref<engine::Animator> curAnimator;
  engine::Ref<engine::CanvasGroup> CancleGroup;
  engine::Ref<engine::Button> CancleBtn;
  engine::Ref<engine::CanvasGroup> LoadingGroup;
  engine::Ref<engine::Transform> LoadingTra;
  engine::Ref<engine::CanvasGroup> LogoGroup;
  std::function<void()> OnClickCancleCallBack;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curAnimator", curAnimator);
    v("CancleGroup", CancleGroup);
    v("CancleBtn", CancleBtn);
    v("LoadingGroup", LoadingGroup);
    v("LoadingTra", LoadingTra);
    v("LogoGroup", LogoGroup);
  }

 protected:
  void Start() override;  // binds the cancel button

 private:
  void Begin(bool logo);
  engine::Routine InterFlow(std::function<void()> OnAdFinished);
  engine::Routine VideoFlow();

  engine::Tween spin_;
};

}  // namespace game
