/*
 * Fills one list row of two cells with consecutive indexes, so a row starting at 4 holds indexes 4
 * and 5, both judged against the same progress. The first level decides the row: without it, the
 * second is ignored.
 */
#include "menu/challenge_ui_double_item.h"

namespace game {

void ChallengeUIDoubleItem::UpdateInfo(std::shared_ptr<ChallengeData> level1,
                                       std::shared_ptr<ChallengeData> level2, int32_t startIndex,
                                       int32_t progress) {
  ChallengeUIItem* first = MapItem1.Get();
  ChallengeUIItem* second = MapItem2.Get();
  if (level1) {
    if (first) first->UpdateInfo(std::move(level1), startIndex, progress);
    if (!second) return;
    if (level2)
      second->UpdateInfo(std::move(level2), startIndex + 1, progress);
    else
      second->InitComingSoon();
    return;
  }
  if (first) first->InitComingSoon();
  if (second) second->Hide();
}

}  // namespace game
