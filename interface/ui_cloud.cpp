#include "interface/ui_cloud.h"

#include <algorithm>

#include "content/native/platform.h"
#include "content/resources_manager.h"
#include "content/update/download_helper.h"
#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/game_define.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "interface/game_hooks.h"
#include "interface/ui_connect.h"
#include "interface/ui_download.h"

namespace game {

namespace {

// The bar rises toward its target at this many percent a second of real time.
constexpr float kRiseSpeed = 60;

}  // namespace

void UICloud::ShowUI(std::function<void()> mOnMidCall) {
  ShowUI({}, nullptr, std::move(mOnMidCall), false);
}

void UICloud::ShowUI(const std::vector<std::string>& assetList,
                     std::shared_ptr<DownloadHelper> newDownload, std::function<void()> mOnMidCall,
                     bool DirHide) {
  StopAllRoutines();  // a retry of an earlier showing has nothing to ask for now
  assetNameList = assetList;
  curDownload = std::move(newDownload);
  OnMidCall = std::move(mOnMidCall);
  loadingProgress = 0;
  AllSize = 0;
  retryPending_ = false;
  ShowBar(false);
  isDirHide = DirHide;
  ChooseCloud();
  UIBase::ShowUI();
}

void UICloud::ChooseCloud() {
  const bool night = GameHooks::CurGameType() == GameType::FindCat;
  engine::CanvasGroup* on = night ? blackcloud.Get() : normalcloud.Get();
  engine::CanvasGroup* off = night ? normalcloud.Get() : blackcloud.Get();
  if (off) {
    off->gameObject()->SetName("AnimaRoot1");
    Tools::SetGroupState(off, false);
    off->gameObject()->SetActive(false);
  }
  if (on) {
    on->gameObject()->SetName("AnimaRoot");
    on->gameObject()->SetActive(true);
    Tools::SetGroupState(on, true);
  }
  if (night) {
    const engine::Color tint =
        UserInfor::DarkMode() ? GameDefine::DarkColor : engine::Color::White();
    for (auto& image : BlackImages)
      if (image) image->SetColor(tint);
  }
}

void UICloud::PlayShowUpAnimation() {
  UIBase::PlayShowUpAnimation();
  // A quick cover starts the clip near its end.
  if (isDirHide && isPlayShowAnima && popUpAnimator)
    popUpAnimator->Play(showUpAnimationName, 0, 0.8f);
}

void UICloud::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  if (UIManager* manager = UIManager::Instance())
    if (UIDownload* download = manager->CachedPanel<UIDownload>("DownloadPanel");
        download && download->isShow)
      download->DirCloseUI();
  DownloadHelper* job = curDownload.get();
  if (!job || (job->IsFinishDown && job->IsDownloadSuccess)) {
    RunMid();
    return;
  }
  GameHooks::RunUnLoadMap();
  AllSize = job->NeedDownloadSize;
  ShowBar(true);
  if (job->IsFinishDown) {
    // It failed while the cloud came in: ask again at once, and drive the bar only for the
    // job that asking makes.
    IsShowProgress = false;
    FailedDownload(0);
  }
}

void UICloud::ShowBar(bool show) {
  IsShowProgress = show;
  if (LoadingGroup) Tools::SetGroupState(LoadingGroup.Get(), show);
  spin_.Kill();
  if (!LoadingTra) return;
  LoadingTra->SetLocalEulerAngles({});
  if (!show) return;
  if (ProgressSlider) ProgressSlider->SetValueWithoutNotify(0);
  SetSlider();
  spin_ = engine::Tweens::LocalRotate(LoadingTra.Get(), {0, 0, -360}, 1.2f)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1, engine::LoopType::Restart);
}

void UICloud::SetSlider() {
  // Never quite empty, so the bar reads as a bar from the first frame.
  if (ProgressSlider)
    ProgressSlider->SetValueWithoutNotify(std::clamp(loadingProgress / 100, 0.075f, 1.0f));
}

void UICloud::Update() {
  if (!IsShowProgress) return;
  DownloadHelper* job = curDownload.get();
  const float step = kRiseSpeed * engine::Time::UnscaledDeltaTime();
  if (!job) {
    IsShowProgress = false;
    return;
  }
  if (!job->IsFinishDown) {
    // A job of unknown size shows no progress of its own until it ends.
    const float done =
        AllSize > 0 ? std::clamp(job->GetDownloadSize() / AllSize, 0.0f, 1.0f) : 0.0f;
    const float target = 20 + 80 * done;
    if (target > loadingProgress) loadingProgress = std::min(target, loadingProgress + step);
    SetSlider();
  } else if (!job->IsDownloadSuccess) {
    IsShowProgress = false;
    FailedDownload(1);
  } else {
    loadingProgress = std::min(100.0f, loadingProgress + step);
    SetSlider();
    if (loadingProgress >= 100) {
      IsShowProgress = false;
      RunMid();
    }
  }
}

void UICloud::FailedDownload(float Delaytime) {
  if (retryPending_) return;
  retryPending_ = true;
  if (Platform::IsNetworkReachable()) {
    Tools::StartDelayShow(this, Delaytime, [this] { AskAgain(); });
    return;
  }
  UIManager* manager = UIManager::Instance();
  UIConnect* connect = manager ? manager->ui_connect() : nullptr;
  engine::Ref<UICloud> self(this);
  auto later = [self] {
    if (self) Tools::StartDelayShow(self.Get(), 1, [self] { self->AskAgain(); });
  };
  if (connect) {
    connect->ShowUI(false, later);
  } else {
    engine::Console::Warning("No network, and no panel to say so; asking again in 1 s");
    later();
  }
}

void UICloud::AskAgain() {
  retryPending_ = false;
  curDownload = ResourcesManager::Instance()->CheckDownloadBundles(assetNameList, true, nullptr);
  if (!curDownload) {  // everything is there now
    RunMid();
    return;
  }
  // The bar goes on from what it showed.
  AllSize = curDownload->NeedDownloadSize;
  IsShowProgress = true;
}

void UICloud::RunMid() {
  // Once per showing: the middle swaps the map.
  std::function<void()> mid = std::move(OnMidCall);
  OnMidCall = nullptr;
  if (mid) mid();
}

void UICloud::CloseUI(std::function<void()> mOnFinishedCall) {
  ShowBar(false);
  OnFinishedCall = std::move(mOnFinishedCall);
  UIBase::CloseUI();
}

void UICloud::OnCloseUI() {
  UIBase::OnCloseUI();
  std::function<void()> done = std::move(OnFinishedCall);
  OnFinishedCall = nullptr;
  if (done) done();
}

}  // namespace game
