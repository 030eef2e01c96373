#pragma once
// The reward-box popup and the reward preview bubble that the menu's windows open. Both are
// built in screens/, above this folder; screens fills these slots when it registers. While a
// slot is empty the window takes the fallback written beside it and the console says so once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "foundation/reward_item.h"
#include "interface/tips_info_popup.h"

namespace game {

// One opening of the reward box.
struct BoxOpening {
  std::string source;                 // "calendar", "daily", "collection", ...
  bool top = false;                   // "TopBoxPanel" (above other popups) instead of "BoxPanel"
  engine::Image* boxImage = nullptr;  // the tapped box picture; none starts in the middle
  std::vector<RewardItem> rewards;
  bool showDouble = false;
  std::function<void()> onStartFly;
  std::function<void()> oncomplete;
  // Runs where the rewards are paid, in the same call: the caller writes its "paid" record here.
  std::function<void(bool doubled)> onPaid;
};

// A preview bubble made under a panel: its popup and the filler that puts rewards in it (no
// background, no name).
struct RewardTipsBubble {
  engine::Ref<TipsInfoPopup> popup;
  std::function<void(const std::vector<RewardItem>&)> fill;
  int32_t count = 0;  // rewards filled last
};

class MenuBoxCalls {
 public:
  // Opens the box; false (nothing shown, nothing paid) without a popup.
  static inline engine::Resettable<std::function<bool(BoxOpening)>> ShowBox;
  // A hidden bubble under `parent`; an empty bubble (no popup) without one.
  static inline engine::Resettable<std::function<RewardTipsBubble(engine::Transform*)>>
      MakeRewardTips;

  static bool OpenBox(BoxOpening opening);
  static RewardTipsBubble NewRewardTips(engine::Transform* parent);
};

}  // namespace game
