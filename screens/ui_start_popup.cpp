/*
 * Handles the one button of a start popup: a press only plays the sound and closes, while
 * OnCloseUI starts play and then destroys the popup.
 */
#include "screens/ui_start_popup.h"

#include "content/sound_manager.h"
#include "screens/level_popups.h"

namespace game {

void UIStartPopup::Start() {
  engine::Ref<UIStartPopup> self(this);
  if (startBtn)
    startBtn->onClick.AddListener([self] {
      if (self) self->onClickStart();
    });
}

void UIStartPopup::onClickStart() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIStartPopup::OnCloseUI() {
  UIBase::OnCloseUI();
  LevelPopups::StartPlay();
  DestroyUI();
}

}  // namespace game
