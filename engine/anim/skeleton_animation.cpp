/*
 * Registers each component in a per-type frame list, so one TickAll call advances every active,
 * enabled instance by the same delta. That delta is scaled by the component's timeScale here, then
 * by the state's and the entry's.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/core/frame_list.h"
#include "engine/core/time.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation() { FrameList<SkeletonAnimation>::Add(this); }
SkeletonAnimation::~SkeletonAnimation() { FrameList<SkeletonAnimation>::Remove(this); }

void SkeletonAnimation::TickAll() {
  float dt = Time::DeltaTime();
  FrameList<SkeletonAnimation>::ForEach([dt](SkeletonAnimation* s) {
    if (s->isActiveAndEnabled()) s->Advance(dt);
  });
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  stateData_ = std::make_shared<AnimationStateData>(data_);
  state_ = std::make_unique<SkeletonAnimationState>(stateData_);
  skeleton_ = Skeleton();
  // Read here and not in Advance, so both starting fields must be set before this call.
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Advance(float dt) {
  if (!state_ || freeze || updateMode == SkeletonUpdateMode::Nothing) return;
  state_->Update(dt * timeScale);
}

}  // namespace engine
