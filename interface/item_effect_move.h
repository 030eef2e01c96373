#pragma once
// The coin burst that carries a payment to a counter: elements pop out of the start point
// with a scatter, hover, then fly to the end point. Elements are pooled (made on demand from
// the template, never destroyed). The callback runs once, after the last element has landed
// and every element is back in the pool; a burst of no elements calls back at once.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/world/particle_system.h"

namespace game {

// The flight shape: a dipping curve for coins, straight for the tools.
enum class EffectType : int32_t { Coin = 0, Magnifier = 1, Compass = 2, TimeAdd = 3, kCount };

// One element of a burst, with its particles.
class SingleFlyItemEffect : public engine::Component {
 public:
  // Clears its particles.
  void Hide();

  std::vector<engine::Ref<engine::ParticleSystem>> psArr;

  template <class V>
  void Fields(V& v) {
    v("psArr", psArr);
  }
};

class ItemEffectMove : public engine::Component {
 public:
  // Once: the template's element becomes the first of the pool, and the template hides.
  void Init();
  // Start and end are world positions; num 0 or less launches `count` elements.
  void Show(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> onComplete,
            int64_t num);
  float TotalTime() const { return totalTime_; }
  void PlaySound() {}
  SingleFlyItemEffect* GetItem();
  void DespawnItem(const std::function<void()>& onComplete);
  void DespawnAll();

  engine::Ref<engine::Transform> itemTemplate;
  bool isInitPool = false;
  std::vector<engine::Ref<SingleFlyItemEffect>> itemEffectPool;
  std::vector<engine::Ref<SingleFlyItemEffect>> currItemEffect;
  engine::Vec2 range{300, 300};
  int32_t count = 25;
  float itemAppearDelayTime = 0.01f;
  float appearTime = 0.2f;
  float idleTime = 1.5f;
  float flyTime = 0.5f;
  float flyDelayTime = 0.1f;
  float itemStartScale = 192;
  float itemEndScale = 160;
  // Eases the appear; empty: an overshooting ease-out.
  engine::AnimationCurve itemScaleCurve;
  EffectType effectType = EffectType::Coin;
  bool isRandomScale = false;
  float itemStartScaleOffset = 0;
  bool isRandomTime = false;
  float appearTimeOffset = 0;
  int64_t playingCount = 0;
  int64_t playCount = 0;

  template <class V>
  void Fields(V& v) {
    v("itemTemplate", itemTemplate);
    v("range", range);
    v("count", count);
    v("itemAppearDelayTime", itemAppearDelayTime);
    v("appearTime", appearTime);
    v("idleTime", idleTime);
    v("flyTime", flyTime);
    v("flyDelayTime", flyDelayTime);
    v("itemStartScale", itemStartScale);
    v("itemEndScale", itemEndScale);
    v("effectType", effectType);
    v("isRandomScale", isRandomScale);
    v("itemStartScaleOffset", itemStartScaleOffset);
    v("isRandomTime", isRandomTime);
    v("appearTimeOffset", appearTimeOffset);
  }

 private:
  void Launch(SingleFlyItemEffect* item, float k, engine::Vec3 landing);

  float totalTime_ = 0;
  std::function<void()> running_;  // the callback of the burst under way
};

}  // namespace game
