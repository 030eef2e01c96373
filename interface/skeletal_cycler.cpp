/*
 * Runs a timed state machine on track 0 of a skeleton animation. Enabling resets the state and
 * starts a routine that calls the subclass's BeginCycle at the end of the frame. That step calls
 * Wait, LateUpdate counts the time, and DoNextSkeletal takes the pending step, which must call
 * Wait again to keep the cycle going. IsPlaying gates the timer, so BeginCycle has to set it.
 */
#include "interface/skeletal_cycler.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/tools.h"

namespace game {

bool SkeletalCycler::SkeletalIsPlaying() const {
  return skeletonAnimation && !skeletonAnimation->freeze &&
         skeletonAnimation->updateMode == engine::SkeletonUpdateMode::FullUpdate;
}

bool SkeletalCycler::SetUp() {
  // Repeated calls are cheap: the work is done once, and until the graphic has an animation state
  // each call tries again.
  if (setUp_) return true;
  if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  if (!skeletonAnimation || !skeletonAnimation->AnimationState()) return false;
  setUp_ = true;
  // Fills stateData, which SetMixes needs.
  State();
  if (defaultMixDuration > 0) SetMixes();
  return true;
}

void SkeletalCycler::OnEnable() {
  // Drops a begin still pending from an earlier enabling, so BeginCycle does not run twice.
  StopAllRoutines();
  SetUp();
  IsPlaying = false;
  nextSkeletalState = SkeletalState::Idle;
  StandIndex = 0;
  StartRoutine(BeginAtEndOfFrame());
}

engine::Routine SkeletalCycler::BeginAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame();
  if (SetUp()) BeginCycle();
}

void SkeletalCycler::LateUpdate() {
  if (!IsPlaying || !(DelayTime > 0) || !SkeletalIsPlaying()) return;
  curTime += engine::Time::DeltaTime();
  if (curTime >= DelayTime) DoNextSkeletal();
}

float SkeletalCycler::Duration(const std::string& name) const {
  return Tools::getAnimationLength(skeletonAnimation.Get(), name);
}

engine::SkeletonAnimationState* SkeletalCycler::State() {
  // Read again each time: new skeleton data replaces the graphic's state.
  skeletalAnimationState = skeletonAnimation ? skeletonAnimation->AnimationState() : nullptr;
  stateData = skeletonAnimation ? skeletonAnimation->stateData() : nullptr;
  return skeletalAnimationState;
}

void SkeletalCycler::ClearTracks() {
  if (engine::SkeletonAnimationState* state = State()) state->ClearTracks();
}

void SkeletalCycler::ClearAndPose() {
  ClearTracks();
  if (skeletonAnimation) skeletonAnimation->skeleton().SetToSetupPose();
}

void SkeletalCycler::Loop(const std::string& name) {
  if (engine::SkeletonAnimationState* state = State()) state->SetAnimation(0, name, true);
}

void SkeletalCycler::PlayThenIdle(const std::string& name) {
  engine::SkeletonAnimationState* state = State();
  if (!state) return;
  state->SetAnimation(0, name, false);
  state->AddAnimation(0, idleAnimationName, true, 0);
}

void SkeletalCycler::Wait(float seconds, SkeletalState next) {
  DelayTime = seconds;
  curTime = 0;
  nextSkeletalState = next;
}

void SkeletalCycler::DoNextSkeletal() {
  // A zero delay stops the timer unless the step below calls Wait again; the idle step does not.
  DelayTime = 0;
  curTime = 0;
  switch (nextSkeletalState) {
    case SkeletalState::StandTime: {
      if (StandAnimationNames.empty()) {
        IsPlaying = false;  // idle goes on looping
        return;
      }
      const int32_t count = static_cast<int32_t>(StandAnimationNames.size());
      // Keeps the index valid if the public list or StandIndex was changed between steps.
      if (StandIndex < 0 || StandIndex >= count) StandIndex = 0;
      ClearTracks();
      PlayThenIdle(StandAnimationNames[static_cast<size_t>(StandIndex)]);
      // Advanced before StandWait, which may read the next animation's length; with 3 stands the
      // index runs 0, 1, 2, 0.
      StandIndex = (StandIndex + 1) % count;
      Wait(StandWait(), SkeletalState::StandTime);
      break;
    }
    case SkeletalState::ShowTime:
      ShowStep();
      break;
    case SkeletalState::Idle:
    default:
      ClearTracks();
      Loop(idleAnimationName);
      break;
  }
}

}  // namespace game
