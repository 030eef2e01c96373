#pragma once
// One cell of a reward strip: the count of one item type, and the point where that type's
// paid rewards start their flight.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"

namespace game {

class ItemUI : public engine::Component {
 public:
  // Writes "x{0}" of the count and shows the cell.
  void Show(int32_t count);
  void Hide();

  engine::Ref<engine::Transform> ItemTra;
  ItemType itemType = ItemType::Coin;
  engine::Ref<engine::Text> countText;

  template <class V>
  void Fields(V& v) {
    v("ItemTra", ItemTra);
    v("itemType", itemType);
    v("countText", countText);
  }
};

}  // namespace game
