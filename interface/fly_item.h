#pragma once
// One flying picture of the interface effects: a found item, a coin or a tool icon that pops
// up where it was found and flies on a curved path to its place. Every play operation returns
// its length at once, so the caller can time the next step; a flight hides the item before
// its callback runs. Positions are local positions in the effect layer.
//
// The pools hand icons out in turn, also while they still fly: a play operation on an icon
// whose flight has not landed lands it first (the icon hides and its callback runs), so no
// landing is lost. A missing picture shows as an empty 90 by 90 picture at fit scale 1.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite.h"

namespace game {

class FlyItem : public engine::Component {
 public:
  // Caches the root and hides the item.
  void InitState();
  // Shows the picture at startpos growing from its size on the map to its size in the list
  // (at once with isdir); returns 0.26.
  float PlayScale(engine::SpritePtr curSp, engine::Vec3 startpos, bool isCoin, bool isdir);
  // A coin bag growing from 0.01 to 0.74; returns 0.26.
  float PlayFindCoinScale(engine::SpritePtr curSp, engine::Vec3 startpos);
  // From where the item stands to endpos in 0.6 s; returns 0.6.
  float PlayFly(engine::Vec3 endpos, std::function<void()> OnComplete);
  // A tool icon pops up ("Show", or "ShowAddTime" for the time tool), then flies in 0.7 s;
  // each returns the "Show" clip's length plus 0.7.
  float PlayToolsFly(engine::Vec3 startpos, engine::Vec3 endpos, std::function<void()> OnComplete,
                     engine::ParticleSystem* ToolGetEffect);
  float PlayToolsFlyAdd(engine::Vec3 startpos, engine::Vec3 endpos,
                        std::function<void()> OnComplete, engine::ParticleSystem* ToolGetEffect);
  void HideAndClear();
  void Hide();

  // Whether a flight is under way (its callback not yet run).
  bool IsFlying() const { return static_cast<bool>(landing_); }

  // The picture's size in the list: its fit in the 100 (or 90) box times 1.35, a coin's held
  // to 0.5 ... 1.5. `size` in pixels; 0 by 0 (no picture) fits at 1.
  static float TargetScale(engine::Vec2 size, bool isCoin);
  static float FitScale(engine::Vec2 size);

  engine::Ref<engine::Image> curImage;
  engine::Ref<engine::Transform> mTra;
  engine::Ref<engine::Transform> mImageTra;
  engine::Vec2 ControlPoint{200, 300};
  engine::Ref<engine::Animator> curAnima;
  engine::Ref<engine::ParticleSystem> FlyStarEffect;

  template <class V>
  void Fields(V& v) {
    v("curImage", curImage);
    v("mImageTra", mImageTra);
    v("ControlPoint", ControlPoint);
    v("curAnima", curAnima);
    v("FlyStarEffect", FlyStarEffect);
  }

 private:
  void Cache();
  void StopTweens();
  // Runs the landing of a flight still under way, then forgets it.
  void LandEarlier();
  // The flight's end: hides the item and runs the callback, once per flight.
  void Land(uint32_t flight);
  void SetPicture(engine::SpritePtr sp);
  float ToolsFly(engine::Vec3 startpos, engine::Vec3 endpos, std::function<void()> OnComplete,
                 engine::ParticleSystem* effect, const char* state, float side);
  // 30 points of the bowed curve from `from` to `to`.
  std::vector<engine::Vec3> Curve(engine::Vec3 from, engine::Vec3 to, float side) const;

  // The landing of the flight under way: hides, clears the arrival effect, calls back.
  std::function<void()> landing_;
  uint32_t flight_ = 0;
};

}  // namespace game
