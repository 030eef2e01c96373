#pragma once
// One category tab of the album: selected frame, new badge, and hidden tabs leave the row.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"

namespace game {

class CollectTypeItem : public engine::Component {
 public:
  void InitInfo(int32_t curselect, bool needshow);
  void UpdateSelect(int32_t select);
  // Acts only for its own type: the badge shows while that type holds a new entry.
  void UpdateNew(int32_t checkindex);

  int32_t curCollectType = 0;
  engine::Ref<engine::CanvasGroup> SelectGroup, NewGroup, curGroup;
  engine::Ref<engine::LayoutElement> curLayEle;

  template <class V>
  void Fields(V& v) {
    v("curCollectType", curCollectType);
    v("SelectGroup", SelectGroup);
    v("NewGroup", NewGroup);
    v("curGroup", curGroup);
    v("curLayEle", curLayEle);
  }

 protected:
  void Start() override;  // the tab's own button selects it
};

}  // namespace game
