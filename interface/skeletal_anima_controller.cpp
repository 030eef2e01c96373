#include "interface/skeletal_anima_controller.h"

namespace game {

void SkeletalAnimaController::SetMixes() {
  if (!stateData) return;
  for (const std::string& stand : StandAnimationNames) {
    stateData->SetMix(idleAnimationName, stand, defaultMixDuration);
    stateData->SetMix(stand, idleAnimationName, 0);
  }
}

void SkeletalAnimaController::BeginCycle() {
  ClearAndPose();
  Loop(idleAnimationName);
  Wait(Duration(idleAnimationName) + IdleTime, SkeletalState::StandTime);
  IsPlaying = true;
}

float SkeletalAnimaController::StandWait() {
  // The stand animation that plays next, not the one just started.
  return Duration(StandAnimationNames[static_cast<size_t>(StandIndex)]) + DeltaTime;
}

}  // namespace game
