#pragma once
// An item with a find animation (the items of limit-mission levels): it plays its "Find"
// state when found, and the clip's end event ("OnFindAnimaFinish") runs what the finder asked.

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "gameplay/item.h"

namespace game {

class SpecialItem : public Item {
 public:
  // Where effects play: EffectPos, else the item itself.
  engine::Transform* GetEffectTra() const;
  // Where the bubble goes: EffectPos's world position, else the hint anchor's.
  engine::Vec3 GetSpecialPos() const;
  // Plays "Find" (layer 0, from the start) and runs OnFind when it ends; without an animator
  // runs it at once.
  void PlayFindAnima(std::function<void()> OnFind);
  void OnFindAnimaFinish();

  engine::Ref<engine::Transform> EffectPos;
  engine::Ref<engine::Animator> curAnima;
  std::function<void()> onFindCallBack;
  bool isFlyItem = false;        // vanishes at once and flies to the list when found
  engine::Vec3 InfoOffsetVec{};  // added to the effect position for the bubble

  template <class V>
  void Fields(V& v) {
    Item::Fields(v);
    v("EffectPos", EffectPos);
    v("curAnima", curAnima);
    v("isFlyItem", isFlyItem);
    v("InfoOffsetVec", InfoOffsetVec);
  }

 protected:
  void Awake() override;
};

}  // namespace game
