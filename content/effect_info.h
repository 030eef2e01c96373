#pragma once
// The effect set of a map: on weak devices (class Low or below, or no anti-aliasing) its
// particles, animation players and extra objects are switched off for good when it is made;
// and it drives the gray look of the map's materials ("_Gray" 1 gray, 0 coloured), at once or
// as a linear change over some seconds.

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/world/material.h"
#include "engine/world/particle_system.h"
#include "foundation/quality_manager.h"

namespace game {

enum class EffectSource : int32_t { None = 0, Map = 1, kCount };

class EffectInfo : public engine::Component {
 public:
  // The weak-device check again (the map's item sets call it once they are placed).
  void InitInfo();
  // Shows or hides the effects, only on devices that keep them.
  void SetState(bool IsShow);
  // Gray hides the effects; clearing it does not show them again.
  void SetMapGray(bool isGray);
  // With isanima the gray value moves linearly over animatime seconds.
  void SetMapGray(bool isGray, bool isanima, float animatime);
  // Empties the particle and animation lists.
  void Clear();
  // A set-up aid: gathers the sprite materials below into MapMats, gives sprites that draw
  // with the engine's default material the first map material, and logs what it found.
  void CollectMapMaterials();

  EffectSource curEffectSource = EffectSource::None;
  bool CloseParticle = true;
  std::vector<engine::MaterialPtr> MapMats;
  std::vector<engine::Ref<engine::ParticleSystem>> ParticleList;
  std::vector<engine::Ref<engine::Animator>> TimeLineList;  // the animation sequence players
  std::vector<engine::Ref<engine::GameObject>> OtherObjList;
  Quality CloseAllQuality = Quality::None;

  template <class V>
  void Fields(V& v) {
    v("curEffectSource", curEffectSource);
    v("CloseParticle", CloseParticle);
    v("MapMats", MapMats);
    v("ParticleList", ParticleList);
    v("TimeLineList", TimeLineList);
    v("OtherObjList", OtherObjList);
  }

 protected:
  void Awake() override { InitInfo(); }

 private:
  // The device keeps effects above this class, with anti-aliasing.
  bool KeepsEffects(Quality above) const;
  void SetGray(float value);

  engine::Tween grayTween_;
};

}  // namespace game
