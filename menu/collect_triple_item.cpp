/*
 * Deals three entries out to the three cells of a row, either all items or all cats, and collects
 * the IDs of the cells in state 1. Cells that are not linked are skipped.
 */
#include "menu/collect_triple_item.h"

namespace game {

void CollectTripleItem::UpdateInfo(std::shared_ptr<ItemData> a, std::shared_ptr<ItemData> b,
                                   std::shared_ptr<ItemData> c) {
  // Refilled with other entries: their new marks are counted afresh.
  isReadState = false;
  if (Item1) Item1->UpdateInfo(std::move(a));
  if (Item2) Item2->UpdateInfo(std::move(b));
  if (Item3) Item3->UpdateInfo(std::move(c));
}

void CollectTripleItem::UpdateInfo(std::shared_ptr<CatCollectData> a,
                                   std::shared_ptr<CatCollectData> b,
                                   std::shared_ptr<CatCollectData> c) {
  isReadState = false;
  if (Item1) Item1->UpdateInfo(std::move(a));
  if (Item2) Item2->UpdateInfo(std::move(b));
  if (Item3) Item3->UpdateInfo(std::move(c));
}

// Positions are kept: when only the second cell is in state 1 the result is {"", its ID, ""}. An
// unlinked cell also gives an empty string.
std::vector<std::string> CollectTripleItem::getCanReadList() const {
  std::vector<std::string> out;
  for (const engine::Ref<CollectItem>& cell : {Item1, Item2, Item3})
    out.push_back(cell && cell->State == 1 ? cell->EntryID() : std::string());
  return out;
}

}  // namespace game
