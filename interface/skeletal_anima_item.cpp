/*
 * Chooses how the shared cycle opens and what plays on disabling. BeginCycle sets a timer that
 * leads either to ShowStep or straight to the stand animations; ShowStep then hands over to the
 * stands itself.
 */
#include "interface/skeletal_anima_item.h"

namespace game {

void SkeletalAnimaItem::SetMixes() {
  if (!stateData) return;
  auto both = [&](const std::string& name) {
    stateData->SetMix(idleAnimationName, name, defaultMixDuration);
    stateData->SetMix(name, idleAnimationName, defaultMixDuration);
  };
  if (!ShowAnimationName.empty()) both(ShowAnimationName);
  if (!HideAnimationName.empty()) both(HideAnimationName);
  for (const std::string& stand : StandAnimationNames) both(stand);
}

void SkeletalAnimaItem::BeginCycle() {
  ClearAndPose();
  if (ShowAnimationName.empty()) {
    Loop(idleAnimationName);
    Wait(IdleTime, SkeletalState::StandTime);
  } else if (DelayShowTime > 0) {
    Loop(idleAnimationName);
    Wait(DelayShowTime, SkeletalState::ShowTime);
  } else {
    PlayThenIdle(ShowAnimationName);
    // The wait covers the show animation plus idle: a 2 s show with IdleTime 1.5 gives 3.5 s.
    Wait(Duration(ShowAnimationName) + IdleTime, SkeletalState::StandTime);
  }
  IsPlaying = true;
}

void SkeletalAnimaItem::ShowStep() {
  ClearTracks();
  PlayThenIdle(ShowAnimationName);
  Wait(Duration(ShowAnimationName) + IdleTime, SkeletalState::StandTime);
}

void SkeletalAnimaItem::OnDisable() {
  StopAllRoutines();
  // The animation state may not have been found yet when the object is switched off.
  SetUp();
  ClearAndPose();
  if (engine::SkeletonAnimationState* state = State(); state && !HideAnimationName.empty())
    state->SetAnimation(0, HideAnimationName, false);
  IsPlaying = false;
}

}  // namespace game
