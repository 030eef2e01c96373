/*
 * Binds the prompt's buttons and carries its completion callback from ShowUI to OnCloseUI, which
 * runs it and then destroys the prompt.
 */
#include "interface/ui_upgrade.h"

#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "interface/event_trigger_listener.h"

namespace game {

void UIUpgrade::Start() {
  if (closeBtn)
    EventTriggerListener::Get(closeBtn.Get())->onClick = [this](engine::GameObject*) {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      CloseUI();
    };
  if (upgradeBtn)
    EventTriggerListener::Get(upgradeBtn.Get())->onClick = [this](engine::GameObject* go) {
      ClickUpgrade(go);
    };
}

void UIUpgrade::ShowUI(std::function<void()> _oncomplete, bool force) {
  UIBase::ShowUI();
  if (closeBtn) closeBtn->SetActive(!force);
  onComplete = std::move(_oncomplete);
}

void UIUpgrade::ClickUpgrade(engine::GameObject*) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  Platform::Upgrade();
}

void UIUpgrade::OnCloseUI() {
  UIBase::OnCloseUI();
  // Moved out and cleared before the call, so closing again, even from inside the callback, cannot
  // run it twice.
  std::function<void()> done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
  DestroyUI();
}

void UIUpgrade::ClickSystemBackBtn() {
  // The button's active state doubles as the record of a forced prompt, since ShowUI hides it
  // then.
  if (CanClickSystemBackBtn() && closeBtn && closeBtn->activeSelf()) CloseUI();
}

}  // namespace game
