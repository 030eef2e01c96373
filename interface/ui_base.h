#pragma once
// Base of every screen (panel): made hidden by the panel manager, shown with an optional
// show clip and put on the panel stack, closed with an optional close clip, then hidden or
// destroyed as its record says. The close is two-step when a clip plays: the first CloseUI
// starts the clip, the clip's end event (OnFinishClose) enters CloseUI again to finish.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "interface/ui_data.h"

namespace game {

class UIBase : public engine::Component {
 public:
  UIBase();

  // The panel's life, in the order of the virtual slots.
  virtual void ShowUI();
  virtual void CloseUI();
  virtual void OnCloseUI();
  virtual void DestroyUI();
  virtual void OnloadUI(std::shared_ptr<UIData> data);
  virtual void ClickSystemBackBtn() {}
  virtual void OnFinishShowUp();
  virtual void OnFinishClose();
  virtual void PlayShowUpAnimation();
  virtual void PlayCloseAnimation();
  virtual void ShowTitleRibbon() {}
  virtual void ShowPopUp();
  virtual void ShowPopClose() {}

  void InitInfo();
  // The back key may act: allowed, and no show or close clip is running.
  bool CanClickSystemBackBtn() const;
  // Closes at once, without a clip.
  void DirCloseUI();
  void CloseUISafe();

  bool canClickSystemBack() const { return canClickSystemBack_; }
  void SetcanClickSystemBack(bool value) { canClickSystemBack_ = value; }

  engine::Ref<engine::CanvasGroup> CurGroup;
  std::string uiName;
  std::shared_ptr<UIData> curdata;
  engine::Ref<engine::Animator> popUpAnimator;
  bool isPlayShowAnima = false;
  bool isPlayCloseAnima = false;
  std::string showUpAnimationName = "ShowUp";
  std::string closeAnimationName = "Close";
  std::string showUpIdleAnimationName = "ShowUpIdle";
  bool safeClose = false;
  std::function<void()> onShowUp;
  std::function<void()> onCloseUI;
  std::function<void()> onStartShowUp;
  std::function<void()> onStartCloseUI;
  std::function<void()> onShow;

  template <class V>
  void Fields(V& v) {
    v("uiName", uiName);
    v("popUpAnimator", popUpAnimator);
    v("showUpAnimationName", showUpAnimationName);
    v("closeAnimationName", closeAnimationName);
    v("showUpIdleAnimationName", showUpIdleAnimationName);
  }

 protected:
  void Awake() override { InitInfo(); }
  // True once this showing's close has finished (hidden, popped, closed); overrides that add
  // work after the base close test it so their work runs once per close.
  bool CloseFinished() const { return closeFinished_; }
  // A new showing begins: its close has not happened yet.
  void MarkShowing() {
    closeFinished_ = false;
    ++closeSerial_;
  }
  // Shows or hides the canvas group (alpha, input, rays).
  void SetGroupVisible(bool show);
  // The close without its clip: hide, pop when stacked panels are, OnCloseUI.
  void FinishClose(bool popFromStack);
  // Starts the close clip; false when there is none to play.
  bool StartCloseClip();

 private:
  // The animator can play this state now.
  bool CanPlay(const std::string& state) const;
  // Closes after the clip's length when its end event never comes.
  engine::Routine CloseFallback(uint64_t serial, float seconds);

  bool canClickSystemBack_ = true;
  bool closeFinished_ = false;
  uint64_t closeSerial_ = 0;
};

}  // namespace game
