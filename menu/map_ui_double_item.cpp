/*
 * Spreads a pair of level records over two tiles. Both record overloads go through one template,
 * so normal and cat lists follow the same rules for missing records; the remaining calls are
 * passed to whichever tiles are set.
 */
#include "menu/map_ui_double_item.h"

namespace game {

template <class L>
void MapUIDoubleItem::Fill(std::shared_ptr<L> level1, std::shared_ptr<L> level2, int32_t index1,
                           int32_t index2, bool premium) {
  // The indexes are stored even when a record is missing, so they don't prove that a tile holds a
  // level.
  realindex1 = index1;
  realindex2 = index2;
  MapUIItem* first = MapItem1.Get();
  MapUIItem* second = MapItem2.Get();
  if (level1) {
    if (first) first->UpdateInfo(std::move(level1), index1, premium);
    if (!second) return;
    if (level2)
      second->UpdateInfo(std::move(level2), index2, premium);
    else
      second->InitComingSoon();
    return;
  }
  // level1 decides the row: if it is null, level2 is ignored even when given.
  if (first) first->InitComingSoon();
  if (second) second->Hide();
}

void MapUIDoubleItem::UpdateInfo(std::shared_ptr<LevelData> level1,
                                 std::shared_ptr<LevelData> level2, int32_t index1, int32_t index2,
                                 bool premium) {
  Fill(std::move(level1), std::move(level2), index1, index2, premium);
}

void MapUIDoubleItem::UpdateInfo(std::shared_ptr<CatLevelData> level1,
                                 std::shared_ptr<CatLevelData> level2, int32_t index1,
                                 int32_t index2, bool premium) {
  Fill(std::move(level1), std::move(level2), index1, index2, premium);
}

void MapUIDoubleItem::UpdateInfo(bool premium) {
  // A tile showing "coming soon" or hidden holds no record, so this redraw leaves it as it is.
  for (MapUIItem* tile : {MapItem1.Get(), MapItem2.Get()})
    if (tile) tile->UpdateInfo(premium);
}

void MapUIDoubleItem::HideSale() {
  for (MapUIItem* tile : {MapItem1.Get(), MapItem2.Get()})
    if (tile) tile->HideSale();
}

}  // namespace game
