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

}  // namespace engine
