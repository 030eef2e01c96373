#pragma once
// One of the six day tiles of the login bonus: its day title, its reward count, and the claimed
// mark with the gray look for days already claimed in this cycle.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"

namespace game {

class DayBonusItem : public engine::Component {
 public:
  // `day` is 1-based; days before `firstUnclaimed` are claimed. No row: a gray tile without a
  // count (a group shorter than seven days).
  void InitInfo(int32_t day, std::shared_ptr<DailyBonusData> row, int32_t firstUnclaimed);
  void OnClaimDay(int32_t day);
  void SetGray(bool gray);

  engine::Ref<engine::Text> DayTitleText;
  engine::Ref<engine::Image> bgImage, FlagImage;
  engine::Ref<engine::Text> rewardCountText;
  engine::Ref<engine::CanvasGroup> ClaimedGroup;
  bool mIsGray = false;
  std::shared_ptr<DailyBonusData> curData;
  int32_t curDay = 0;

  template <class V>
  void Fields(V& v) {
    v("DayTitleText", DayTitleText);
    v("bgImage", bgImage);
    v("FlagImage", FlagImage);
    v("rewardCountText", rewardCountText);
    v("ClaimedGroup", ClaimedGroup);
  }

 private:
  void ShowClaimed();
  bool grayKnown_ = false;  // the look has been set once
};

}  // namespace game
