/*
 * Binds the two buttons at start; the back key takes the same path as "No", so it also sounds and
 * closes, provided the base class allows it.
 */
#include "menu/ui_exit.h"

#include "content/native/platform.h"
#include "content/sound_manager.h"

namespace game {

void UIExit::Start() {
  if (YesBtn)
    YesBtn->onClick.AddListener([] {
      if (Platform* platform = Platform::Instance()) platform->QuitGame();
    });
  if (NoBtn) NoBtn->onClick.AddListener([this] { ClickNo(); });
}

void UIExit::ClickNo() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIExit::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) ClickNo();
}

}  // namespace game
