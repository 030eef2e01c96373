/*
 * Gives the shared fill its title height, level count, box conditions and picture, and keeps the
 * index of the box whose rewards were last shown. A new fill resets that index and hides the
 * bubble before the event changes, so rewards of the previous event do not stay open.
 */
#include "screens/event_ui_item.h"

#include "engine/ui/rect_transform.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"

namespace game {

void EventUIItem::UpdateInfo(std::shared_ptr<EventData> curdata) {
  curTipShowIndex = -1;
  HideTips();
  EventCard::UpdateInfo(std::move(curdata));
}

void EventUIItem::HideTips() {
  // The bubble is made on the first box tap, so before that there is nothing to hide.
  if (uiRewardTipsPop && uiRewardTipsPop->tipsInfoPopUp) uiRewardTipsPop->tipsInfoPopUp->InitHide();
}

void EventUIItem::ShowState(bool running) {
  if (!eventNameText) return;
  if (auto* rect = eventNameText->rectTransform()) {
    engine::Vec2 at = rect->anchoredPosition();
    // Only the height changes; x keeps the value it had.
    at.y = running ? kRunningTitleY : kWaitingTitleY;
    rect->SetAnchoredPosition(at);
  }
}

void EventUIItem::FillTexts() {
  EventData& e = *curData;
  if (eventInfoText) {
    ExpandMethod::SetText(eventInfoText.Get(),
                          StrDictionary::GetDictionaryString("700010", "{0} levels", e.mAllLevel));
    eventInfoText->SetColor(e.GetDecColor());
  }
  // Boxes 0 and 1 take their minutes from Param1 and Param2; box 2 has no time limit.
  const std::string within = "Complete within <color=#f75049>{0}</color> minutes";
  const std::string texts[3] = {
      StrDictionary::GetDictionaryString("700003", within, e.Param1),
      StrDictionary::GetDictionaryString("700004", within, e.Param2),
      StrDictionary::GetDictionaryString("700005", "Complete all levels")};
  for (size_t i = 0; i < 3 && i < boxInfoText.size(); ++i)
    if (boxInfoText[i]) ExpandMethod::SetText(boxInfoText[i].Get(), texts[i]);
  if (mapImageUI) mapImageUI->UpdateMapImage(e.MapPic(), engine::Rect(0, 0, 1, 1), true);
}

void EventUIItem::OnClickBox(int32_t boxindex) {
  if (!curData || boxindex < 0 || boxindex >= static_cast<int32_t>(BoxBtns.size())) return;
  if (IsBoxClaimed(boxindex)) return;
  ButtonSound();
  TipsInfoPopup* bubble =
      UIRewardTipsPop::ToggleForBox(uiRewardTipsPop, transform(), boxindex == curTipShowIndex);
  if (!bubble) return;
  curTipShowIndex = boxindex;
  const int32_t count = FillBoxTips(*uiRewardTipsPop, *curData, boxindex);
  // Without a box row there are no rewards to place, so the bubble is not positioned.
  if (count < 0) return;
  bubble->ShowTips(BoxBtns[static_cast<size_t>(boxindex)]->transform(), {30, 0}, DirType::Right,
                   count, true, 3, nullptr, nullptr);
}

}  // namespace game
