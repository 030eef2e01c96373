/*
 * Keeps one mid callback, one finish callback and the last clip name for two kinds of player on
 * the same object. A play call stores its callbacks and starts the state or clip; markers in the
 * clips come back as messages registered in Awake, and the marker methods run what is stored at
 * that moment. Both players share this storage, so starting one replaces the finish callback of
 * the other.
 */
#include "interface/animation_tool.h"

#include "engine/core/game_object.h"
#include "foundation/tools.h"

namespace game {

void AnimationTool::Awake() {
  RegisterMessage("OnMidPlay", [this](const std::string&) { OnMidPlay(); });
  RegisterMessage("OnFinishPlay", [this](const std::string&) { OnFinishPlay(); });
  RegisterMessage("OnIdelFinish", [this](const std::string&) { OnIdelFinish(); });
}

// Looked up on first use and kept; while none is found, each call searches again.
engine::Animator* AnimationTool::FindAnimator() {
  if (!CurAnimator) CurAnimator = GetComponent<engine::Animator>();
  return CurAnimator.Get();
}

engine::Animation* AnimationTool::FindClipPlayer() {
  if (!Curanima) Curanima = GetComponent<engine::Animation>();
  return Curanima.Get();
}

void AnimationTool::Run(const std::function<void()>& fn) {
  // A copy: the callback may start another play that replaces it.
  if (auto copy = fn) copy();
}

void AnimationTool::PlayAnimator(const std::string& animaName, std::function<void()> midcallbackfun,
                                 std::function<void()> callback, float speed) {
  PlayAnimator(animaName, 0.0f, std::move(midcallbackfun), std::move(callback), speed);
}

void AnimationTool::PlayAnimator(const std::string& animaName, float normal,
                                 std::function<void()> midcallbackfun,
                                 std::function<void()> callback, float speed) {
  engine::Animator* animator = FindAnimator();
  // Returning before the callbacks are stored leaves those of the earlier play in force.
  if (!animator) return;
  MidCallBackFun = std::move(midcallbackfun);
  CallBackFun = std::move(callback);
  curAnimaName = animaName;
  animator->SetEnabled(true);
  animator->SetSpeed(speed);
  animator->Play(animaName, 0, normal);
}

// curAnimaName is not touched, as Name is a parameter and not a state; OnFinishPlay still calls
// back because FindAnimator finds the animator.
void AnimationTool::PlayAnimator(const std::string& Name, int32_t value,
                                 std::function<void()> midcallbackfun,
                                 std::function<void()> callback) {
  engine::Animator* animator = FindAnimator();
  if (!animator) return;
  MidCallBackFun = std::move(midcallbackfun);
  CallBackFun = std::move(callback);
  animator->SetInteger(Name, value);
  animator->SetEnabled(true);
}

void AnimationTool::SetAnimatorValue(const std::string& Name, int32_t value) {
  if (engine::Animator* animator = FindAnimator()) animator->SetInteger(Name, value);
}

void AnimationTool::SetAnimatorTriggerValue(const std::string& Name) {
  if (engine::Animator* animator = FindAnimator()) animator->SetTrigger(Name);
}

float AnimationTool::GetAnimaTime(const std::string& animaname) {
  engine::Animator* animator = FindAnimator();
  return animator ? Tools::getAnimationLength(animator, animaname) : 0;
}

bool AnimationTool::IsPlaying(const std::string& animaname) {
  engine::Animation* player = FindClipPlayer();
  return player && player->IsPlaying(animaname);
}

// Backward means speed -1 from the clip's end: a 2 s clip starts at time 2 and runs down to 0. The
// mid callback stays as it was; PlayAnimaMidAndFinish sets it.
void AnimationTool::PlayAnima(const std::string& AnimaName, bool IsForward,
                              std::function<void()> callback) {
  engine::Animation* player = FindClipPlayer();
  if (!player) return;
  CallBackFun = std::move(callback);
  curAnimaName = AnimaName;
  if (engine::AnimationState* state = player->GetState(AnimaName)) {
    state->speed = IsForward ? 1.0f : -1.0f;
    state->time = IsForward ? 0.0f : state->length();
  }
  player->Play(AnimaName);
}

void AnimationTool::PlayAnimaMidAndFinish(const std::string& AnimaName,
                                          std::function<void()> midback,
                                          std::function<void()> callback) {
  MidCallBackFun = std::move(midback);
  PlayAnima(AnimaName, true, std::move(callback));
}

void AnimationTool::PlayAnimaContinue(const std::string& AnimaName, bool IsForward,
                                      std::function<void()> callback) {
  engine::Animation* player = FindClipPlayer();
  if (!player) return;
  engine::AnimationState* state = player->GetState(AnimaName);
  // The time is kept: a clip turned round at 1.2 s runs back from 1.2 s, not from its end. The new
  // callback replaces the old one without a call to it.
  if (state && player->IsPlaying(AnimaName)) {
    CallBackFun = std::move(callback);
    curAnimaName = AnimaName;
    state->speed = IsForward ? 1.0f : -1.0f;
    return;
  }
  PlayAnima(AnimaName, IsForward, std::move(callback));
}

void AnimationTool::OnMidPlay() { Run(MidCallBackFun); }

void AnimationTool::OnFinishPlay() {
  // The end of a forward clip play, or of an animator state: one call either way.
  engine::Animation* player = FindClipPlayer();
  engine::AnimationState* state = player ? player->GetState(curAnimaName) : nullptr;
  // Without an animator, the end marker of a clip playing backward (speed -1) does not count as a
  // finish. The exact comparison works because the plays here set 1.0f or -1.0f.
  if ((state && state->speed == 1.0f) || FindAnimator()) Run(CallBackFun);
}

void AnimationTool::OnIdelFinish() {
  // An object with just an animator ignores the start marker.
  if (FindClipPlayer()) Run(CallBackFun);
}

}  // namespace game
