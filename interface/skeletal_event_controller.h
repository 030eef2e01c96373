#pragma once
// Starts particle effects on named events of a skeletal animation: the name at index i of
// eventName (and of eventStrName) starts particle system i and interface particle i. Names
// beyond the particle lists start nothing.

#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/world/particle_system.h"
#include "engine/world/ui_particle.h"

namespace game {

// Subscribes to the graphic's events when first started, leaves when destroyed.
class SkeletalEventHook : public engine::Component {
 public:
  virtual void HandleAnimationStateEvent(engine::TrackEntry& trackEntry,
                                         const engine::SkeletonEvent& e) = 0;

  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::SkeletonAnimationState* skeletalAnimationState = nullptr;
  bool InitFlag = false;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

class SkeletalEventController : public SkeletalEventHook {
 public:
  void HandleAnimationStateEvent(engine::TrackEntry& trackEntry,
                                 const engine::SkeletonEvent& e) override;

  std::vector<std::string> eventName;
  std::vector<std::string> eventStrName;
  std::vector<engine::Ref<engine::ParticleSystem>> ParticleList;
  std::vector<engine::Ref<engine::UIParticle>> uiParticleList;

  template <class V>
  void Fields(V& v) {
    v("skeletonAnimation", skeletonAnimation);
    v("eventName", eventName);
    v("eventStrName", eventStrName);
    v("ParticleList", ParticleList);
    v("uiParticleList", uiParticleList);
  }

 private:
  void StartEffects(size_t index);
};

}  // namespace game
