/*
 * Runs the level screen's limit-mission button from its showing to the end of its time window.
 * ShowItem takes the end time from the controller, places or slides the button in and starts a
 * coroutine that rewrites the remaining time about once a second. When less than a second is left,
 * the coroutine hides the button and tells the controller that the level's window has ended.
 * HideItem can also come from the level screen at any moment, so the coroutine and the slide-out
 * callback recheck the state before they act.
 */
#include "screens/limit_mission_item.h"

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "features/limit_mission_controller.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "screens/level_popups.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

const engine::TimeSpan OneSecondDate = engine::TimeSpan::FromSeconds(1);

void SetX(engine::Transform* t, float x) {
  engine::Vec3 p = t->localPosition();
  p.x = x;
  t->SetLocalPosition(p);
}

}  // namespace

void LimitMissionItem::Start() {
  engine::Ref<LimitMissionItem> self(this);
  if (curBtn)
    curBtn->onClick.AddListener([self] {
      if (self) self->OnClickMissionBtn();
    });
}

void LimitMissionItem::OnClickMissionBtn() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  // HideItem clears IsShow at once, so a tap during the slide-out is ignored.
  if (!IsShow || !screen || !screen->CanClickBtn()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (LimitMissionController* limits = LimitMissionController::Instance())
    limits->OnClickMissionBtn(levelid);
}

void LimitMissionItem::SetInLayout(bool in) {
  // A hidden button is left out of the layout, so its neighbours close the gap even while the
  // slide-out still plays.
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(!in);
  if (curLayoutEle2) curLayoutEle2->SetIgnoreLayout(!in);
}

void LimitMissionItem::ShowItem(int32_t curlevelid, bool isAnimaShow) {
  if (IsShow) return;
  levelid = curlevelid;
  IsShow = true;
  LimitMissionController* limits = LimitMissionController::Instance();
  // Without a controller the end is now: no time remains and the button takes the hiding path
  // below instead of counting.
  NextTime = limits ? limits->NextTime : TimeUtil::Now();
  Tools::SetGroupState(curGroup.Get(), true);
  SetInLayout(true);
  if (AnimaRoot) {
    // A slide-out from the last hiding may still run and would carry the button back to HiddenX.
    engine::Tweens::Kill(AnimaRoot.Get());
    if (isAnimaShow) {
      SetX(AnimaRoot.Get(), HiddenX);
      engine::Tweens::LocalMoveX(AnimaRoot.Get(), 0, 0.8f).SetEase(engine::Ease::OutBack);
    } else {
      SetX(AnimaRoot.Get(), 0);
    }
  }
  remainingtime = GetRemainingTime();
  if (remainingtime > engine::TimeSpan::Zero()) {
    IsShowTime = true;
    if (timeText) timeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    StartRoutine(UpdateTime());
    return;
  }
  IsShowTime = false;
  if (timeText) timeText->SetText("");
  // Hiding comes before TimeEnd, so IsShow is already false and a ShowItem made from inside that
  // call would not be ignored.
  HideItem(false);
  if (limits) limits->TimeEnd(levelid);
}

engine::Routine LimitMissionItem::UpdateTime() {
  // For example, countdown 1 is waiting when HideItem raises the serial to 2 and a new showing
  // starts countdown 3. When the first wakes, 3 differs from 1 and it ends, leaving one countdown
  // running.
  const uint64_t mine = ++countdown_;
  while (IsShowTime && countdown_ == mine) {
    co_await engine::WaitForSeconds(1.0f);
    if (!IsShowTime || countdown_ != mine) co_return;
    remainingtime = GetRemainingTime();
    if (timeText) timeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    // With 1.3 seconds left the count goes on; at the next tick about 0.3 is left and the window
    // ends there, without waiting for zero.
    if (remainingtime < OneSecondDate) {
      IsShowTime = false;
      HideItem(true);
      if (LimitMissionController* limits = LimitMissionController::Instance())
        limits->TimeEnd(levelid);
      co_return;
    }
  }
}

void LimitMissionItem::HideItem(bool showAnima) {
  IsShowTime = false;
  IsShow = false;
  ++countdown_;
  SetInLayout(false);
  if (!showAnima || !AnimaRoot) {
    Tools::SetGroupState(curGroup.Get(), false);
    return;
  }
  engine::Tweens::Kill(AnimaRoot.Get());
  engine::Ref<LimitMissionItem> self(this);
  engine::Tweens::LocalMoveX(AnimaRoot.Get(), HiddenX, 0.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        // A showing since the slide began keeps the button.
        if (self && !self->IsShow) Tools::SetGroupState(self->curGroup.Get(), false);
      });
}

engine::TimeSpan LimitMissionItem::GetRemainingTime() const {
  // A window already past gives zero, so the text and the checks never see a negative time.
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

LimitMissionItem* LimitMissionItem::OfLevelScreen() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!screen || !screen->curLimitMissionItem) return nullptr;
  return screen->curLimitMissionItem->gameObject()->GetComponent<LimitMissionItem>();
}

void LimitMissionItem::InstallLevelScreenParts() {
  UIGamePlay::Parts->LimitMissionShowItem = [](int32_t id, bool isAnimaShow) {
    if (LimitMissionItem* b = OfLevelScreen()) b->ShowItem(id, isAnimaShow);
  };
  UIGamePlay::Parts->LimitMissionHideItem = [](bool showAnima) {
    if (LimitMissionItem* b = OfLevelScreen()) b->HideItem(showAnima);
  };
}

}  // namespace game
