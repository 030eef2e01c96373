/*
 * Draws one login bonus tile from a day number, its table row and the first unclaimed day, and
 * turns the tile to its claimed look once that day is claimed. InitInfo has to run first, because
 * OnClaimDay reacts only when the day passed equals the one stored there.
 */
#include "menu/day_bonus_item.h"

#include "engine/content/resources.h"
#include "engine/world/material.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"

namespace game {

void DayBonusItem::InitInfo(int32_t day, std::shared_ptr<DailyBonusData> row,
                            int32_t firstUnclaimed) {
  curDay = day;
  curData = std::move(row);
  if (DayTitleText)
    ExpandMethod::SetText(DayTitleText.Get(),
                          StrDictionary::GetDictionaryString("1000002", "Day {0}", day));
  // With firstUnclaimed 3, days 1 and 2 end here with the claimed mark. A tile without a row ends
  // here too, unmarked, so curData is not null below.
  if (day < firstUnclaimed || !curData) {
    SetGray(true);
    Tools::SetGroupState(ClaimedGroup.Get(), curData != nullptr);
    if (rewardCountText) ExpandMethod::SetText(rewardCountText.Get(), "");
    return;
  }
  Tools::SetGroupState(ClaimedGroup.Get(), false);
  SetGray(false);
  if (rewardCountText)
    ExpandMethod::SetText(rewardCountText.Get(), "x" + std::to_string(curData->GetRewardCount(0)));
}

void DayBonusItem::OnClaimDay(int32_t day) {
  if (day == curDay) ShowClaimed();
}

void DayBonusItem::ShowClaimed() {
  SetGray(true);
  Tools::SetGroupState(ClaimedGroup.Get(), true);
  if (rewardCountText) ExpandMethod::SetText(rewardCountText.Get(), "");
}

void DayBonusItem::SetGray(bool gray) {
  // mIsGray starts false, so without grayKnown_ a first SetGray(false) would return before setting
  // any material or color.
  if (grayKnown_ && gray == mIsGray) return;
  grayKnown_ = true;
  mIsGray = gray;
  std::shared_ptr<engine::Material> material =
      gray ? engine::Resources::Load<engine::Material>("Materials/ImageGray") : nullptr;
  if (bgImage) bgImage->SetMaterial(material);
  if (FlagImage) FlagImage->SetMaterial(material);
  if (DayTitleText)
    DayTitleText->SetColor(gray ? engine::Color{117 / 255.0f, 125 / 255.0f, 135 / 255.0f, 1}
                                : engine::Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1});
}

}  // namespace game
