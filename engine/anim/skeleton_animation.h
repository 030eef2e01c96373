#pragma once
// A skeletal graphic's playback (no drawing): its skeleton data, mixing table and animation
// state, advanced once a frame on game time unless frozen or not updating.

#include <memory>
#include <string>

#include "engine/anim/skeleton_animation_state.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/component.h"

namespace engine {

// Without drawing, every mode but Nothing plays time and events alike; game code tells them
// apart (only a fully updating graphic counts as playing for its cyclers).
enum class SkeletonUpdateMode : int32_t {
  Nothing = 0,
  OnlyAnimationStatus = 1,
  OnlyEventTimelines = 2,
  EverythingExceptMesh = 3,
  FullUpdate = 4,
};

// The pose side of a skeleton: only the set-up pose request is kept.
class Skeleton {
 public:
  void SetToSetupPose() { ++setupPoseCount_; }
  int setupPoseCount() const { return setupPoseCount_; }

 private:
  int setupPoseCount_ = 0;
};

class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // Makes a fresh mixing table and state; plays `startingAnimation` on track 0 when named.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  // Absent until skeleton data is set.
  SkeletonAnimationState* AnimationState() const { return state_.get(); }
  AnimationStateData* stateData() const { return stateData_.get(); }
  Skeleton& skeleton() { return skeleton_; }

  std::string startingAnimation;
  bool startingLoop = false;
  bool freeze = false;
  SkeletonUpdateMode updateMode = SkeletonUpdateMode::FullUpdate;
  float timeScale = 1;

  void Advance(float deltaSeconds);
  static void TickAll();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<AnimationStateData> stateData_;
  std::unique_ptr<SkeletonAnimationState> state_;
  Skeleton skeleton_;
};

}  // namespace engine
