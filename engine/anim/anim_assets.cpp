/*
 * Holds one shared set of name tables for animation data, built on first use together with the
 * reset hook that empties it.
 */
#include "engine/anim/anim_assets.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

struct Tables {
  AssetTable<AnimatorController> controllers;
  AssetTable<AnimationClip> clips;
  AssetTable<SkeletonData> skeletons;
};

Tables& Get() {
  static Tables* tables = [] {
    auto* t = new Tables();
    Runtime::Get().AddResetHook([] { AnimAssets::ClearAll(); });
    return t;
  }();
  return *tables;
}

}  // namespace

AssetTable<AnimatorController>& AnimAssets::Controllers() { return Get().controllers; }
AssetTable<AnimationClip>& AnimAssets::Clips() { return Get().clips; }
AssetTable<SkeletonData>& AnimAssets::Skeletons() { return Get().skeletons; }

// Clears the tables in place, so references handed out by the accessors stay usable.
void AnimAssets::ClearAll() {
  Tables& t = Get();
  t.controllers.Clear();
  t.clips.Clear();
  t.skeletons.Clear();
}

}  // namespace engine
