#pragma once
// What the two idle-and-stand cyclers of skeletal graphics share: loop the idle animation and
// every so often play the next "stand" animation once before idling again. The cycle starts
// over at every enabling (at the end of that frame); its timer runs on game time after all
// updates, and only while the graphic is not frozen and fully updating.

#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/game_define.h"

namespace game {

class SkeletalCycler : public engine::Component {
 public:
  bool SkeletalIsPlaying() const;
  // Takes the step of nextSkeletalState.
  void DoNextSkeletal();

  std::string idleAnimationName = "Idle";
  float IdleTime = 1.5f;
  std::vector<std::string> StandAnimationNames;
  float DeltaTime = 4.5f;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::SkeletonAnimationState* skeletalAnimationState = nullptr;
  engine::AnimationStateData* stateData = nullptr;
  float defaultMixDuration = 0.25f;
  bool IsPlaying = false;
  float DelayTime = 0;
  float curTime = 0;
  SkeletalState nextSkeletalState = SkeletalState::Idle;
  int32_t StandIndex = 0;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

  // Once the graphic has its animation state: finds it and sets the cross-fades.
  bool SetUp();
  virtual void SetMixes() = 0;
  // The first step of the cycle, at the end of the enabling frame.
  virtual void BeginCycle() = 0;
  // The wait after a stand animation starts; StandIndex is already the next one.
  virtual float StandWait() = 0;
  virtual void ShowStep() {}

  float Duration(const std::string& name) const;
  engine::SkeletonAnimationState* State();
  void ClearTracks();
  void ClearAndPose();
  void Loop(const std::string& name);
  // Once, with the idle loop queued after it.
  void PlayThenIdle(const std::string& name);
  void Wait(float seconds, SkeletalState next);

  bool setUp_ = false;

 private:
  engine::Routine BeginAtEndOfFrame();
};

}  // namespace game
