/*
 * Fills a strip of reward cells from a reward list and tells where the rewards of a type should
 * fly from. ShowRewards matches cells to rewards by item type, so the order of the list matters
 * only among rewards of one type.
 */
#include "screens/show_reward_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/table_rows_levels.h"
#include "foundation/tools.h"
#include "interface/ui_manager.h"

namespace game {

void ShowRewardUI::SetState(bool show) {
  if (curGroup) Tools::SetGroupState(curGroup.Get(), show);
  if (show) return;
  for (auto& cell : ItemList)
    if (cell) cell->Hide();
}

void ShowRewardUI::ShowRewards(const std::vector<RewardItem>& rewards) {
  // The full list is kept, including rewards that no cell shows.
  allRewards = rewards;
  if (curGroup) Tools::SetGroupState(curGroup.Get(), true);
  for (auto& cell : ItemList) {
    if (!cell) continue;
    // Points into the caller's list for this pass only. With coin rewards of 50 and then 20, the
    // coin cell shows 50.
    const RewardItem* first = nullptr;
    for (const RewardItem& r : rewards)
      if (r.curItem && r.curItem->getItemType() == cell->itemType) {
        first = &r;
        break;
      }
    if (first)
      cell->Show(first->rewardCount);
    else
      cell->Hide();
  }
}

engine::Vec3 ShowRewardUI::GetTypePos(ItemType curtype) {
  for (auto& cell : ItemList) {
    if (!cell || cell->itemType != curtype) continue;
    // A cell without its own item transform gives its own position.
    return cell->ItemTra ? cell->ItemTra->position() : cell->transform()->position();
  }
  UIManager* ui = UIManager::Instance();
  engine::RectTransform* root = ui ? ui->RootRect() : nullptr;
  return root ? root->position() : engine::Vec3{};
}

ItemUI* ShowRewardUI::FirstCell() const {
  return ItemList.empty() ? nullptr : ItemList.front().Get();
}

}  // namespace game
