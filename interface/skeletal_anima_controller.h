#pragma once
// The idle-and-stand cycler: idle loops for its own length plus IdleTime, then each stand
// animation plays once in turn, the next one starting its own length plus DeltaTime later.

#include "interface/skeletal_cycler.h"

namespace game {

class SkeletalAnimaController : public SkeletalCycler {
 public:
  bool InitFlag() const { return setUp_; }

  template <class V>
  void Fields(V& v) {
    v("IdleTime", IdleTime);
    v("idleAnimationName", idleAnimationName);
    v("DeltaTime", DeltaTime);
    v("StandAnimationNames", StandAnimationNames);
    v("skeletonAnimation", skeletonAnimation);
    v("defaultMixDuration", defaultMixDuration);
  }

 protected:
  void SetMixes() override;
  void BeginCycle() override;
  float StandWait() override;
};

}  // namespace game
