/*
 * Follows a download job with a percentage and reports the end to the caller. ShowUI stores the
 * job and callbacks, then Update moves loadingProgress each frame until the job succeeds and the
 * figure reaches 100, when Finish runs. A failed job stops the progress until AskAgain replaces
 * it. CanClick guards the button, so a press cannot follow Finish or another press.
 */
#include "interface/ui_download.h"

#include <algorithm>

#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "content/update/download_helper.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"
#include "foundation/tools.h"

namespace game {

void UIDownload::ShowUI(const std::vector<std::string>& assetList,
                        std::shared_ptr<DownloadHelper> newDownload,
                        std::function<void()> OnFinished, std::function<void()> mOnCloseCallBack) {
  isShow = true;
  MidProgress = engine::Random::Range(20.0f, 30.0f);
  assetNameList = assetList;
  OnFinishedCallBack = std::move(OnFinished);
  OnCloseCallBack = std::move(mOnCloseCallBack);
  curDownload = std::move(newDownload);
  AllSize = curDownload ? curDownload->NeedDownloadSize : 0;
  IsShowProgress = true;
  CanClick = true;
  loadingProgress = 0;
  retryPending_ = false;
  UIBase::ShowUI();
  ShowProgress();
}

void UIDownload::Start() {
  if (OkBtn) OkBtn->onClick.AddListener([this] { OnClickOk(); });
}

void UIDownload::ShowProgress() {
  if (ProgressText)
    ExpandMethod::SetText(ProgressText.Get(), engine::Format("{0:F2}%", loadingProgress));
}

void UIDownload::Update() {
  if (!IsShowProgress) return;
  DownloadHelper* job = curDownload.get();
  const float step = ProgressSpeed * engine::Time::UnscaledDeltaTime();
  if (!job) {  // nothing to wait for
    IsShowProgress = false;
    Finish();
    return;
  }
  if (!job->IsFinishDown) {
    const float done =
        AllSize > 0 ? std::clamp(job->GetDownloadSize() / AllSize, 0.0f, 1.0f) : 0.0f;
    // The job's share fills what the head start leaves: from 25, a half-done job aims at 25 + 75 *
    // 0.5 = 62.5.
    const float target = MidProgress + (100 - MidProgress) * done;
    // The figure never falls back, even when a new job after a retry starts again from nothing. At
    // speed 60, a 0.02 s frame adds at most 1.2.
    if (target > loadingProgress) loadingProgress = std::min(target, loadingProgress + step);
  } else if (!job->IsDownloadSuccess) {
    IsShowProgress = false;
    if (!retryPending_) {
      retryPending_ = true;
      // IsShowProgress is off by now, so Update stays idle through the wait and AskAgain switches
      // it on again.
      Tools::StartDelayShow(this, 1, [this] { AskAgain(); });
    }
  } else {
    loadingProgress = std::min(100.0f, loadingProgress + step);
    if (loadingProgress >= 100) {
      IsShowProgress = false;
      Finish();
    }
  }
  ShowProgress();
}

void UIDownload::AskAgain() {
  retryPending_ = false;
  curDownload = ResourcesManager::Instance()->CheckDownloadBundles(assetNameList, true, nullptr);
  // No job means nothing is left to fetch, so the panel finishes without climbing to 100.
  if (!curDownload) {
    Finish();
    return;
  }
  AllSize = curDownload->NeedDownloadSize;
  IsShowProgress = true;
}

// Leaves the panel open; closing it is up to the callback.
void UIDownload::Finish() {
  CanClick = false;
  if (OnFinishedCallBack) OnFinishedCallBack();
}

void UIDownload::OnClickOk() {
  if (!CanClick) return;
  CanClick = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // Can hold when the job succeeds with the figure already at 100, before the next Update calls
  // Finish. CloseUI then stops Update, so the finished callback does not run twice.
  const bool done = curDownload && curDownload->IsFinishDown && curDownload->IsDownloadSuccess &&
                    loadingProgress >= 100;
  if (done) {
    if (OnFinishedCallBack) OnFinishedCallBack();
  } else if (OnCloseCallBack) {
    OnCloseCallBack();
  }
  CloseUI();
}

void UIDownload::CloseUI() {
  // A pending retry belongs to this panel; the job itself goes on.
  StopAllRoutines();
  retryPending_ = false;
  IsShowProgress = false;
  // Must come after StopAllRoutines, because the base close may start the fallback routine that
  // ends an animated close.
  UIBase::CloseUI();
}

void UIDownload::OnCloseUI() {
  // The cloud reads isShow to decide whether this panel still has to be closed.
  isShow = false;
  UIBase::OnCloseUI();
  DestroyUI();
}

}  // namespace game
