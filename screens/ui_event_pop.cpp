/*
 * Asks the player whether to play a running event and acts on the first answer. Open fetches the
 * panel and hands it the event; ShowUI fills the texts and rearms ClickState, and the two button
 * handlers leave it at 1 or 0, so a second press during the closing does nothing. Both answers end
 * in CloseUI, and OnCloseUI then destroys the window.
 */
#include "screens/ui_event_pop.h"

#include "content/sound_manager.h"
#include "engine/data/format.h"
#include "features/event_controller.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"

namespace game {

namespace {

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UIEventPop::Open(std::shared_ptr<EventData> curevent) {
  UIManager* ui = UIManager::Instance();
  auto* pop = ui ? ui->GetPanel<UIEventPop>("EventPopPanel") : nullptr;
  if (!pop) {
    PVLog::LogError("The event invitation cannot be made; no invitation shown");
    return;
  }
  pop->ShowUI(std::move(curevent));
}

void UIEventPop::Start() {
  // The listeners test this reference first, so a press that arrives after the window is destroyed
  // does nothing.
  engine::Ref<UIEventPop> self(this);
  if (startBtn)
    startBtn->onClick.AddListener([self] {
      if (self) self->onClickStart();
    });
  if (closeBtn)
    closeBtn->onClick.AddListener([self] {
      if (self) self->onClickClose();
    });
}

void UIEventPop::ShowUI(std::shared_ptr<EventData> curevent) {
  UIBase::ShowUI();
  curEvent = std::move(curevent);
  ClickState = -1;
  if (!curEvent) return;
  const std::string title = StrDictionary::GetDictionaryString(curEvent->mTitle, curEvent->mTitle);
  if (titleText) ExpandMethod::SetText(titleText.Get(), title);
  // The title is passed as an argument so that the description can contain it; each text names its
  // own key as the fallback.
  const std::string dec = StrDictionary::GetDictionaryString(curEvent->mDec, curEvent->mDec, title);
  const std::string invite = StrDictionary::GetDictionaryString("700016", "700016");
  if (infoText) ExpandMethod::SetText(infoText.Get(), engine::Format("{0}\n{1}", dec, invite));
}

void UIEventPop::onClickStart() {
  if (ClickState != -1) return;
  ClickState = 1;
  ButtonSound();
  if (curEvent) {
    // The event has to be current before the director starts playing it, so this call comes first.
    if (EventController* events = EventController::Instance()) events->InitPlayEvent(curEvent);
    if (GameManager* director = GameManager::Instance())
      director->StartEventPlay(curEvent, false, true);
  }
  CloseUI();
}

void UIEventPop::onClickClose() {
  if (ClickState != -1) return;
  ClickState = 0;
  ButtonSound();
  CloseUI();
}

void UIEventPop::OnCloseUI() {
  UIBase::OnCloseUI();
  DestroyUI();
}

}  // namespace game
