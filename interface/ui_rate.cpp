#include "interface/ui_rate.h"

#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "foundation/user_infor.h"
#include "interface/game_hooks.h"

namespace game {

void UIRate::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnClickClose(); });
  if (NoBtn) NoBtn->onClick.AddListener([this] { OnClickClose(); });
  if (RateBtn) RateBtn->onClick.AddListener([this] { OnClickRate(); });
}

void UIRate::ShowUI(std::function<void()> onfinished) {
  OnCallBack = std::move(onfinished);
  // Asked once in the find and match modes, whatever the answer.
  if (GameHooks::IsClassGame()) UserInfor::SetHaveRate(true);
  isShow = true;
  if (GameHooks::GetCurrentGameState() == GameState::InGame) GameHooks::SetGamePlayPause(true);
  UIBase::ShowUI();
}

void UIRate::OnClickRate() {
  UserInfor::SetHaveRate(true);
  UserInfor::SetHaveRateCat(true);
  GameHooks::RunFinishRate();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
  Platform::Rating();
}

void UIRate::OnClickClose() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIRate::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) OnClickClose();
}

void UIRate::OnCloseUI() {
  isShow = false;
  UIBase::OnCloseUI();
  if (GameHooks::GetCurrentGameState() == GameState::InGame) GameHooks::SetGamePlayPause(false);
  std::function<void()> done = std::move(OnCallBack);
  OnCallBack = nullptr;
  if (done) done();
  DestroyUI();
}

}  // namespace game
