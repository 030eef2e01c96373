#pragma once
// One reward (an item and a count) and the two parallel reward cells that every reward box
// carries: item ids and counts, both "#"-separated, matched by position.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ItemData;

struct RewardItem {
  // The item of `id` from "ItemData" (none when the table has no such row) and a count.
  RewardItem(const std::string& id, int32_t mcount);
  RewardItem() = default;

  std::shared_ptr<ItemData> curItem;
  int32_t rewardCount = 0;
};

// The reward cells and their caches; the reward-box rows derive from it and list the two cells
// among their fields.
class RewardCells {
 public:
  std::string rewardItemid;  // item ids joined by "#"
  std::string rewardCount;   // counts joined by "#", in the same order

  // The ids; none when the cell is empty.
  const std::vector<std::string>* GetRewardIds();
  // The id at `index`; empty beyond the list.
  std::string GetRewardid(int32_t index);
  // The count at `index`; 1 beyond the counts and for a part that is not a number.
  int32_t GetRewardCount(int32_t index);
  // Built once and kept: every caller gets the same list. Empty when there are no ids.
  const std::vector<RewardItem>& GetRewards();

 protected:
  template <class V>
  void RewardFields(V& v) {
    v("rewardItemid", rewardItemid);
    v("rewardCount", rewardCount);
  }

 private:
  std::optional<std::vector<std::string>> mRewardIds;
  std::optional<std::vector<int32_t>> mRewardCount;
  std::vector<RewardItem> RewardsList;
};

}  // namespace game
