#pragma once
// A reward strip: one cell per item type (the coin cell first in the templates), each showing
// the count of the first reward of its type; it also gives the payment the point from which
// that type's rewards fly (GameManager::GetReward starts the coins at the coin cell).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "foundation/game_define.h"
#include "foundation/reward_item.h"
#include "gameplay/game_manager.h"
#include "screens/item_ui.h"

namespace game {

class ShowRewardUI : public engine::Component, public IRewardStrip {
 public:
  // Shows the strip; hiding it hides every cell too.
  void SetState(bool show);
  // Shows the strip and one cell per type that the list holds (the first reward of a type
  // counts; a second of the same type is not shown); cells of other types hide.
  void ShowRewards(const std::vector<RewardItem>& rewards);
  // The world position of the first cell of that type; the interface root's when none has it.
  engine::Vec3 GetTypePos(ItemType curtype) override;
  // The first cell, the coin cell in every strip (none when the strip has no cells).
  ItemUI* FirstCell() const;

  engine::Ref<engine::CanvasGroup> curGroup;
  std::vector<engine::Ref<ItemUI>> ItemList;
  std::vector<RewardItem> allRewards;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("ItemList", ItemList);
  }
};

}  // namespace game
