/*
 * Routes both exits of the popup to CloseUI: the button with a sound, the back key only when
 * CanClickSystemBackBtn agrees.
 */
#include "menu/ui_coin_info.h"

#include "content/sound_manager.h"

namespace game {

void UICoinInfo::Start() {
  if (closeBtn)
    closeBtn->onClick.AddListener([this] {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      CloseUI();
    });
}

void UICoinInfo::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) CloseUI();
}

}  // namespace game
