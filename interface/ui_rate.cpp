#include "interface/ui_rate.h"

#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "interface/game_hooks.h"
#include "interface/ui_manager.h"

namespace game {

namespace {

constexpr float kToastPoll = 0.25f;

// The collection toast of a level is up (it is destroyed when it closes).
bool ToastOnScreen() {
  UIManager* m = UIManager::Instance();
  UIBase* toast = m ? m->CachedPanel<UIBase>("CollectTipsPanel") : nullptr;
  return toast && toast->gameObject()->activeInHierarchy();
}

}  // namespace

void UIRate::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnClickClose(); });
  if (NoBtn) NoBtn->onClick.AddListener([this] { OnClickClose(); });
  if (RateBtn) RateBtn->onClick.AddListener([this] { OnClickRate(); });
}

void UIRate::ShowUI(std::function<void()> onfinished) {
  // The toast is not on the panel stack, so a dialog shown now would sit above it: the request
  // waits until the toast has gone.
  if (ToastOnScreen()) {
    WaitForToast(std::move(onfinished));
    return;
  }
  OnCallBack = std::move(onfinished);
  // Asked once in the find and match modes, whatever the answer.
  if (GameHooks::IsClassGame()) UserInfor::SetHaveRate(true);
  isShow = true;
  if (GameHooks::GetCurrentGameState() == GameState::InGame) GameHooks::SetGamePlayPause(true);
  UIBase::ShowUI();
}

void UIRate::WaitForToast(std::function<void()> onfinished) {
  UIManager* m = UIManager::Instance();
  engine::Ref<UIRate> self(this);
  const GameState asked = GameHooks::GetCurrentGameState();
  auto retry = [self, asked, done = std::move(onfinished)]() mutable {
    if (!self) return;
    // The level the request came from has ended meanwhile: it is asked another time.
    if (GameHooks::GetCurrentGameState() != asked) {
      if (done) done();
      return;
    }
    self->ShowUI(std::move(done));
  };
  Tools::StartDelayShow(m, kToastPoll, std::move(retry));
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
