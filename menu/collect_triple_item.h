#pragma once
// One row of the album's list: three cells, and whether its new entries were already counted
// as seen during this visit.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/table_rows_levels.h"
#include "menu/collect_item.h"

namespace game {

class CollectTripleItem : public engine::Component {
 public:
  // A missing entry hides its cell.
  void UpdateInfo(std::shared_ptr<ItemData> a, std::shared_ptr<ItemData> b,
                  std::shared_ptr<ItemData> c);
  void UpdateInfo(std::shared_ptr<CatCollectData> a, std::shared_ptr<CatCollectData> b,
                  std::shared_ptr<CatCollectData> c);
  void SetReadState(bool state) { isReadState = state; }
  // The IDs of the cells in state 1, three entries (empty for the others).
  std::vector<std::string> getCanReadList() const;

  engine::Ref<CollectItem> Item1, Item2, Item3;
  bool isReadState = false;

  template <class V>
  void Fields(V& v) {
    v("Item1", Item1);
    v("Item2", Item2);
    v("Item3", Item3);
  }
};

}  // namespace game
