#pragma once
// An item bundle whose items play a find effect: EffectObj is its template.

#include "gameplay/items_res_info.h"

namespace game {

class SpecialItemsResInfo : public ItemsResInfo {
 public:
  engine::Ref<engine::GameObject> EffectObj;

  template <class V>
  void Fields(V& v) {
    ItemsResInfo::Fields(v);
    v("EffectObj", EffectObj);
  }
};

}  // namespace game
