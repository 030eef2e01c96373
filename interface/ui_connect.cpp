/*
 * Shows the no-network message with one button and passes the player's answer to the caller's
 * callback, after which the panel hides and, where its record allows, is destroyed.
 */
#include "interface/ui_connect.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "interface/event_trigger_listener.h"

namespace game {

void UIConnect::Start() {
  if (OkBtn)
    EventTriggerListener::Get(OkBtn.Get())->onClick = [this](engine::GameObject* go) {
      ClickOk(go);
    };
}

void UIConnect::ShowUI(bool isOk, std::function<void()> mOnComplete) {
  OnComplete = std::move(mOnComplete);
  UIBase::ShowUI();
  if (OkText)
    ExpandMethod::SetText(OkText.Get(),
                          isOk ? StrDictionary::GetDictionaryString("1700008", "OK")
                               : StrDictionary::GetDictionaryString("1700012", "Retry"));
}

void UIConnect::ClickOk(engine::GameObject*) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIConnect::CloseUI() {
  // Read before the base close, which changes both flags. It is true only on the entry that begins
  // the close, so the callback does not wait for the clip.
  const bool answering = !isPlayCloseAnima && !CloseFinished();
  UIBase::CloseUI();
  // An animated close enters here twice; the answer is given once, when the player gives it.
  if (!answering) return;
  // Emptied before the call, so a callback that shows this panel again can set a new OnComplete
  // without losing it.
  std::function<void()> done = std::move(OnComplete);
  OnComplete = nullptr;
  if (done) done();
}

void UIConnect::OnCloseUI() {
  UIBase::OnCloseUI();
  DestroyUI();
}

void UIConnect::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) CloseUI();
}

}  // namespace game
