/*
 * Gives the shared fill the list card's picture and texts, and asks for the sub-level redraw as
 * its last step. A box tap is handed to the page together with the button's transform, because the
 * page owns the bubble, while a rules tap opens a panel from here.
 */
#include "screens/event_ui_item_new.h"

#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "interface/ui_manager.h"
#include "screens/ui_event_tips.h"

namespace game {

void EventUIItemNew::Start() {
  // The base binds Play and the boxes; without this call they would not react.
  EventCard::Start();
  engine::Ref<EventUIItemNew> self(this);
  if (LockBtn)
    LockBtn->onClick.AddListener([self] {
      if (self) self->OnClickLock();
    });
  if (tipsBtn)
    tipsBtn->onClick.AddListener([self] {
      if (self) self->OnClickTips();
    });
}

void EventUIItemNew::ShowState(bool running) {
  if (!mapImageUI) return;
  // The picture first at its full size, then in colour or in the second grey look.
  mapImageUI->UpdateMapImage(curData->MapPicNew(), engine::Rect(0, 0, 1, 1), true);
  mapImageUI->SetImageGray(!running, 2);
}

void EventUIItemNew::FillTexts() {
  // One text serves both the normal card and its lock overlay, and either label may be absent.
  const std::string text = StrDictionary::GetDictionaryString(
      "700020", "Complete {0} levels to win great rewards!", curData->mAllLevel);
  if (eventInfoText) ExpandMethod::SetText(eventInfoText.Get(), text);
  if (eventLockText) ExpandMethod::SetText(eventLockText.Get(), text);
}

void EventUIItemNew::AfterFill() { RefreshSubLevel(curData); }

void EventUIItemNew::RefreshSubLevel(const std::shared_ptr<EventData>& curdata) {
  RefreshSubLevelOf(curdata);
}

void EventUIItemNew::OnClickBox(int32_t boxindex) {
  // Only the waiting state is refused here; a card that has ended still passes this test.
  if (!curData || curState == EventState::WaitStart) return;
  if (boxindex < 0 || boxindex >= static_cast<int32_t>(BoxBtns.size()) || IsBoxClaimed(boxindex))
    return;
  ButtonSound();
  engine::Button* box = BoxBtns[static_cast<size_t>(boxindex)].Get();
  if (onClickBoxTips && box) onClickBoxTips(curData, box->transform(), boxindex);
}

void EventUIItemNew::OnClickLock() {
  if (LockAnima) LockAnima->Play("Show");
}

void EventUIItemNew::OnClickTips() {
  if (!curData || curState == EventState::WaitStart) return;
  ButtonSound();
  UIManager* ui = UIManager::Instance();
  // No UI manager and no panel both end as null, and the tap then only makes its sound.
  if (auto* tips = ui ? ui->GetPanel<UIEventTips>("EventTipsPanel") : nullptr)
    tips->ShowUI(*curData);
}

}  // namespace game
