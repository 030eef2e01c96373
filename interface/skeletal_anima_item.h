#pragma once
// The idle-and-stand cycler that can also open with a show animation (at once, or after
// DelayShowTime) and plays its hide animation when switched off. Stand animations start
// DeltaTime apart.

#include <string>

#include "interface/skeletal_cycler.h"

namespace game {

class SkeletalAnimaItem : public SkeletalCycler {
 public:
  SkeletalAnimaItem() {
    DeltaTime = 6;
    defaultMixDuration = 0.2f;
  }
  bool IsInit() const { return setUp_; }

  std::string ShowAnimationName;
  float DelayShowTime = 0;
  std::string HideAnimationName;

  template <class V>
  void Fields(V& v) {
    v("idleAnimationName", idleAnimationName);
    v("IdleTime", IdleTime);
    v("ShowAnimationName", ShowAnimationName);
    v("DelayShowTime", DelayShowTime);
    v("StandAnimationNames", StandAnimationNames);
    v("DeltaTime", DeltaTime);
    v("HideAnimationName", HideAnimationName);
    v("skeletonAnimation", skeletonAnimation);
    v("defaultMixDuration", defaultMixDuration);
  }

 protected:
  void OnDisable() override;
  void SetMixes() override;
  void BeginCycle() override;
  float StandWait() override { return DeltaTime; }
  void ShowStep() override;
};

}  // namespace game
