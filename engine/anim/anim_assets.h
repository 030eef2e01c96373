#pragma once
// Animation data by name: animator controllers, loose clips (for the simple clip player) and
// skeleton data. The content loader registers what it loads; templates name them. Emptied by
// Runtime::Reset.

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_data.h"
#include "engine/world/assets.h"

namespace engine {

class AnimAssets {
 public:
  static AssetTable<AnimatorController>& Controllers();
  static AssetTable<AnimationClip>& Clips();
  static AssetTable<SkeletonData>& Skeletons();
  static void ClearAll();
};

// Registers the animation and particle components for templates:
//   "Animator": {"controller": name, "speed": 1, "updateMode": 0 or 2}
//   "Animation": {"clips": [names], "defaultClip": name, "playAutomatically": false}
//   "SkeletonAnimation": {"skeletonData": name, "startingAnimation": name, "startingLoop": false,
//                         "freeze": false, "updateMode": 4, "timeScale": 1}
//   "ParticleSystem": {"duration", "loop", "startDelay", "startLifetime", "maxParticles",
//                      "playOnAwake", "simulationSpeed", "useUnscaledTime", "emission": true,
//                      "rateOverTime", "bursts": [[time, count], ...]}
//   "UIParticle": {}
// A name that is not registered is logged and leaves the component empty.
void RegisterAnimComponents();

}  // namespace engine
