/*
 * Turns the two text cells into rewards on demand, caching each stage: split ids, parsed counts,
 * then the finished list. Cells must be filled before the first read, because a later change does
 * not refresh a filled cache.
 */
#include "foundation/reward_item.h"

#include "foundation/data_manager.h"
#include "foundation/table_cells.h"

namespace game {

RewardItem::RewardItem(const std::string& id, int32_t mcount)
    : curItem(DataManager::GetItemDataById(id)), rewardCount(mcount) {}

const std::vector<std::string>* RewardCells::GetRewardIds() {
  if (rewardItemid.empty()) return nullptr;
  if (!mRewardIds) mRewardIds = SplitListCell(rewardItemid);
  // Points into this object's cache, so it must not outlive the object.
  return &*mRewardIds;
}

std::string RewardCells::GetRewardid(int32_t index) {
  const auto* ids = GetRewardIds();
  if (!ids || index < 0 || static_cast<size_t>(index) >= ids->size()) return {};
  return (*ids)[static_cast<size_t>(index)];
}

int32_t RewardCells::GetRewardCount(int32_t index) {
  // A missing count is 1, and so is one that cannot be read.
  if (!mRewardCount) mRewardCount = ParseIntListCell(rewardCount, 1, /*skipBad=*/false);
  if (index < 0 || static_cast<size_t>(index) >= mRewardCount->size()) return 1;
  return (*mRewardCount)[static_cast<size_t>(index)];
}

const std::vector<RewardItem>& RewardCells::GetRewards() {
  if (!RewardsList.empty()) return RewardsList;
  if (const auto* ids = GetRewardIds()) {
    for (size_t i = 0; i < ids->size(); ++i) {
      // Ids set the length. Three ids with counts "5#2" give 5, 2 and 1; surplus counts are
      // ignored.
      RewardsList.emplace_back((*ids)[i], GetRewardCount(static_cast<int32_t>(i)));
    }
  }
  return RewardsList;
}

}  // namespace game
