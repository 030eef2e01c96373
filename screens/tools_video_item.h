#pragma once
// The offer of two magnifiers for a rewarded video: a button that slides in from the left of
// the level screen, with a ring that empties over 10 s and an attention pulse every 5.5 s.
// When the ring is empty it slides out. A tap goes to the level screen, which shows the video.

#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/timer.h"

namespace game {

class ToolsVideoItem : public engine::Component {
 public:
  static constexpr float RingTime = 10;
  static constexpr float HiddenX = -250;

  // An offer is due and the button is not on screen.
  bool CanShow() const { return NeedShow && !isShow; }
  void ShowItem();
  void HideItem();

  // Template fields
  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Transform> AnimaRoot;
  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Image> progressSlider;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Animator> curAnima;
  float minSlider = 0.11f;  // ring fill when the offer runs out
  float maxSlider = 0.89f;  // ring fill when it starts

  // State
  bool NeedShow = false;
  bool isShow = false;
  Timer sliderTimer;

  template <class V>
  void Fields(V& v) {
    v("curBtn", curBtn);
    v("AnimaRoot", AnimaRoot);
    v("curGroup", curGroup);
    v("progressSlider", progressSlider);
    v("countText", countText);
    v("curAnima", curAnima);
    v("minSlider", minSlider);
    v("maxSlider", maxSlider);
  }

 protected:
  // Binds the button and the ring and hides the offer.
  void Awake() override;
  void Update() override;

 private:
  void SetFill(float v);
  void SlideTo(float x, engine::Ease ease, std::function<void()> done);
  void KillSlide();
  engine::Routine AttentionLoop();

  engine::Tween slide_;
  engine::RoutineHandle attention_;
};

}  // namespace game
