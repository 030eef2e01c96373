#pragma once
// The cloud transition: clouds cover the screen while a map is swapped. The middle callback
// runs once the old screen is covered and the map's content is there: with a download job it
// waits, with a progress bar, for the job to succeed, and asks again after every failure (on
// the no-network panel's word when the host has no network) for as long as it takes. The
// cover and lift clips move the object named "AnimaRoot", so naming chooses the day cloud or
// the cat mode's night cloud.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "interface/ui_base.h"
#include "interface/ui_manager.h"

namespace game {

class DownloadHelper;

class UICloud : public UIBase, public UIManager::ICloud {
 public:
  // The plain cloud: no job, no bar.
  void ShowUI(std::function<void()> mOnMidCall);
  // The cloud over a download job (may be none) of these assets; DirHide covers at once.
  void ShowUI(const std::vector<std::string>& assetList,
              std::shared_ptr<DownloadHelper> newDownload, std::function<void()> mOnMidCall,
              bool DirHide);
  // Lifts the cloud; the callback runs once it is gone.
  void CloseUI(std::function<void()> mOnFinishedCall);
  using UIBase::CloseUI;
  using UIBase::ShowUI;

  void PlayShowUpAnimation() override;
  void OnFinishShowUp() override;
  void OnCloseUI() override;
  void ShowPopUp() override {}  // no pop-up sound
  void ShowPopClose() override {}
  // Asks for the content again after `Delaytime` s, or after the no-network panel.
  void FailedDownload(float Delaytime);

  // The panel manager's cloud operations.
  void ShowCloud(std::function<void()> onMid) override { ShowUI(std::move(onMid)); }
  void ShowCloud(const std::vector<std::string>& assetList,
                 std::shared_ptr<DownloadHelper> newDownload, std::function<void()> onMid,
                 bool cloudhidedir) override {
    ShowUI(assetList, std::move(newDownload), std::move(onMid), cloudhidedir);
  }
  void CloseCloud(std::function<void()> onfinish) override { CloseUI(std::move(onfinish)); }

  engine::Ref<engine::CanvasGroup> normalcloud;
  engine::Ref<engine::CanvasGroup> blackcloud;
  std::function<void()> OnMidCall;
  std::function<void()> OnFinishedCall;
  engine::Ref<engine::CanvasGroup> LoadingGroup;
  engine::Ref<engine::Transform> LoadingTra;
  std::shared_ptr<DownloadHelper> curDownload;
  std::vector<std::string> assetNameList;
  bool IsShowProgress = false;
  engine::Ref<engine::Slider> ProgressSlider;
  float AllSize = 0;
  float TopProgress = 98;
  float loadingProgress = 0;
  bool isDirHide = false;
  std::vector<engine::Ref<engine::Image>> BlackImages;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("normalcloud", normalcloud);
    v("blackcloud", blackcloud);
    v("LoadingGroup", LoadingGroup);
    v("LoadingTra", LoadingTra);
    v("ProgressSlider", ProgressSlider);
    v("BlackImages", BlackImages);
  }

 protected:
  void Update() override;  // drives the bar

 private:
  void ChooseCloud();
  void ShowBar(bool show);
  void SetSlider();
  void AskAgain();
  void RunMid();

  engine::Tween spin_;
  bool retryPending_ = false;  // one retry at a time, whatever asks for it
};

}  // namespace game
