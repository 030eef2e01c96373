#pragma once
// The download panel: the progress of the bundle download a menu started before a level can
// begin. It shows a percentage that climbs from a random head start toward the job's share,
// asks again a second after a failure, and calls back when the content is there; its button
// (or the back key) lets the player leave while the job goes on in the background.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class DownloadHelper;

class UIDownload : public UIBase {
 public:
  // A job is required; without one the panel finishes at once.
  void ShowUI(const std::vector<std::string>& assetList,
              std::shared_ptr<DownloadHelper> newDownload, std::function<void()> OnFinished,
              std::function<void()> mOnCloseCallBack);
  using UIBase::ShowUI;
  void OnClickOk();
  void ClickSystemBackBtn() override { OnClickOk(); }
  void CloseUI() override;
  void OnCloseUI() override;

  engine::Ref<engine::Text> ProgressText;
  engine::Ref<engine::Button> OkBtn;
  std::function<void()> OnFinishedCallBack;
  float ProgressSpeed = 60;  // percent a second of real time
  float loadingProgress = 0;
  float AllSize = 0;
  std::shared_ptr<DownloadHelper> curDownload;
  float MidProgress = 20;
  std::vector<std::string> assetNameList;
  bool IsShowProgress = false;
  bool CanClick = false;
  std::function<void()> OnCloseCallBack;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("ProgressText", ProgressText);
    v("OkBtn", OkBtn);
    v("ProgressSpeed", ProgressSpeed);
  }

 protected:
  void Start() override;   // binds the button
  void Update() override;  // drives the percentage

 private:
  void ShowProgress();
  void AskAgain();
  void Finish();

  bool retryPending_ = false;
};

}  // namespace game
