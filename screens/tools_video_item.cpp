/*
 * Runs a timed offer button: it slides in, its ring drains, and it slides out when time is up or
 * HideItem is called. isShow is the state that gates taps, repeated shows and repeated hides. The
 * ring and the attention pulse start only once the slide-in has ended.
 */
#include "screens/tools_video_item.h"

#include <utility>

#include "engine/anim/ease.h"
#include "engine/anim/tweens.h"
#include "engine/core/time.h"
#include "foundation/game_define.h"
#include "foundation/tools.h"
#include "screens/level_panels.h"

namespace game {

void ToolsVideoItem::Awake() {
  if (curBtn)
    curBtn->onClick.AddListener([this] {
      // HideItem clears isShow before the slide-out, so taps on the leaving button do nothing.
      if (isShow) GamePlayCalls::RunOnClickToolVideoBtn();
    });
  sliderTimer.OnTimeChange = [this](float elapsed) {
    // With the default limits the fill is 0.89 at 0 s, 0.5 at 5 s and 0.11 at 10 s; the time-up
    // handler then drops it to 0.
    SetFill(maxSlider + (minSlider - maxSlider) * elapsed / RingTime);
  };
  sliderTimer.OnTimeUp = [this] {
    SetFill(0);
    HideItem();
  };
  isShow = false;
  if (AnimaRoot) {
    engine::Vec3 p = AnimaRoot->localPosition();
    AnimaRoot->SetLocalPosition({HiddenX, p.y, p.z});
  }
  if (curGroup) Tools::SetGroupState(curGroup.Get(), false);
}

void ToolsVideoItem::Update() { sliderTimer.TimerUpdate(engine::Time::DeltaTime()); }

void ToolsVideoItem::ShowItem() {
  // A call while the button is on screen leaves NeedShow set.
  if (isShow) return;
  NeedShow = false;
  isShow = true;
  if (countText) countText->SetText("x" + std::to_string(GameDefine::ToolVideoRewardCount));
  SetFill(maxSlider);
  // An earlier ring still running out would empty this one and take it away early.
  sliderTimer.stopTimer();
  StopAllRoutines();
  KillSlide();
  if (AnimaRoot) {
    engine::Vec3 p = AnimaRoot->localPosition();
    AnimaRoot->SetLocalPosition({HiddenX, p.y, p.z});
  }
  if (curGroup) Tools::SetGroupState(curGroup.Get(), true);
  // The callback holds a bare this; SlideTo runs a delayed one only while the component still
  // exists.
  SlideTo(0, engine::Ease::OutBack, [this] {
    sliderTimer.SetTimerStart(RingTime, true);
    attention_ = StartRoutine(AttentionLoop());
  });
}

void ToolsVideoItem::HideItem() {
  if (!isShow) return;
  isShow = false;
  StopAllRoutines();
  KillSlide();
  // The ring timer runs on; when it ends later it only empties the ring.
  SlideTo(HiddenX, engine::Ease::OutQuad, [this] {
    if (curGroup) Tools::SetGroupState(curGroup.Get(), false);
  });
}

void ToolsVideoItem::SetFill(float v) {
  if (progressSlider) progressSlider->SetFillAmount(v);
}

void ToolsVideoItem::SlideTo(float x, engine::Ease ease, std::function<void()> done) {
  engine::Transform* root = AnimaRoot.Get();
  if (!root) {
    // With nothing to slide, the follow-up runs inside this call, so the offer still starts or
    // hides.
    done();
    return;
  }
  // The slide may outlive this component when its root lies elsewhere.
  engine::Ref<ToolsVideoItem> self(this);
  slide_ = engine::Tweens::LocalMoveX(root, x, 0.5f)
               .SetEase(ease)
               .OnComplete([self, done = std::move(done)] {
                 if (self) done();
               });
}

void ToolsVideoItem::KillSlide() {
  if (slide_) slide_.Kill();
}

engine::Routine ToolsVideoItem::AttentionLoop() {
  // The first pulse comes 0.5 s after the slide-in. The loop has no exit of its own;
  // StopAllRoutines ends it.
  co_await engine::WaitForSeconds(0.5f);
  for (;;) {
    if (curAnima) curAnima->Play("Show", 0, 0);
    co_await engine::WaitForSeconds(5.0f);
    co_await engine::WaitForSeconds(0.5f);
  }
}

}  // namespace game
