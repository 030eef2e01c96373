#include "interface/ui_ad_loading.h"

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "foundation/tools.h"
#include "interface/game_hooks.h"

namespace game {

void UIAdLoading::Start() {
  if (CancleBtn) CancleBtn->onClick.AddListener([this] { OnClickCancle(); });
}

void UIAdLoading::Begin(bool logo) {
  isShow = true;
  Tools::SetGroupState(LogoGroup.Get(), logo);
  Tools::SetGroupState(CancleGroup.Get(), false);
  // Below the logo for an interstitial, in the middle for a video.
  if (LoadingTra) LoadingTra->SetLocalPosition(logo ? engine::Vec3{0, -186, 0} : engine::Vec3{});
  StopAllRoutines();  // an earlier showing's waits
  UIBase::ShowUI();
  ShowLoading();
  if (curAnimator) curAnimator->Play("adLoad", 0, 0);
}

void UIAdLoading::ShowInter(std::function<void()> OnAdFinished) {
  Begin(true);
  StartRoutine(InterFlow(std::move(OnAdFinished)));
}

engine::Routine UIAdLoading::InterFlow(std::function<void()> OnAdFinished) {
  co_await engine::WaitForSeconds(1);
  // Whether or not the host had one, the flow behind goes on.
  GameHooks::RunDirShowInterAd();
  co_await engine::WaitForSeconds(0.2f);
  if (OnAdFinished) OnAdFinished();
  CloseUI();
}

void UIAdLoading::ShowVideo(std::function<void()> OnAdCancle) {
  OnClickCancleCallBack = std::move(OnAdCancle);
  Begin(false);
  StartRoutine(VideoFlow());
}

engine::Routine UIAdLoading::VideoFlow() {
  co_await engine::WaitForSeconds(1);
  if (GameHooks::RunShowRewardVideo()) {
    // The reward comes through the host's answer.
    co_await engine::WaitForSeconds(0.2f);
    CloseUI();
    co_return;
  }
  co_await engine::WaitForSeconds(4);
  Tools::SetGroupState(CancleGroup.Get(), true);
}

void UIAdLoading::ShowLoading() {
  Tools::SetGroupState(LoadingGroup.Get(), true);
  spin_.Kill();
  if (!LoadingTra) return;
  LoadingTra->SetLocalEulerAngles({});
  spin_ = engine::Tweens::LocalRotate(LoadingTra.Get(), {0, 0, -360}, 1.7f)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Restart);
}

void UIAdLoading::HideLoading() {
  Tools::SetGroupState(LoadingGroup.Get(), false);
  spin_.Kill();
}

void UIAdLoading::OnClickCancle() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // Once: a second tap during the close has nothing left to cancel.
  std::function<void()> cancel = std::move(OnClickCancleCallBack);
  OnClickCancleCallBack = nullptr;
  if (cancel) cancel();
  CloseUI();
}

void UIAdLoading::OnCloseUI() {
  isShow = false;
  spin_.Kill();
  UIBase::OnCloseUI();
}

}  // namespace game
