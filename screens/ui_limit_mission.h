#pragma once
// The limit-mission popup, in two views. The offer (a tapped map item or the countdown
// button): the bonus map's picture, title and text, the countdown of the window, Go and Not
// now. The reward (the bonus map completed): the rewards, paid only after a rewarded video
// watched to the end, and Give up, which shows after 1.2 s; both lead back to the Find level.
// Over a level it pauses play. It stays alive, hidden, after closing.
//
// Each opening acts once: Go, Not now, Give up and a finished video's payment each close the
// opening to every other button. A skipped video leaves Video usable; an answer that comes
// after the popup closed, or for an earlier press, pays nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/reward_item.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"
#include "interface/ui_base.h"
#include "screens/show_reward_ui.h"
#include "screens/video_answer.h"

namespace game {

class UILimitMission : public UIBase {
 public:
  static constexpr float GiveUpDelay = 1.2f;

  // Offer view (isFinish false) or reward view; `mOnComplete` (may be none) runs after closing.
  void ShowUI(std::shared_ptr<LimitMissionData> curdata, bool isFinish,
              std::function<void()> mOnComplete);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;

  void OnClickStartBtn();
  void OnClickNotNowBtn();
  void OnClickVideoBtn();
  void OnClickGiveUpBtn();
  // The rewarded video's answer: watched to the end, the rewards pay and the way back starts.
  void DoubleVideoFinish(bool IsFinish);
  void BackToNormalLevel();
  engine::TimeSpan GetRemainingTime() const;

  // Fills the controller's, the director's and the level screen's limit-mission slots.
  static void InstallHooks();

  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::CanvasGroup> NormalGroup;
  engine::Ref<engine::CanvasGroup> FinishGroup;
  engine::Ref<engine::Button> StartBtn;
  engine::Ref<engine::Button> NotNowBtn;
  engine::Ref<engine::Button> VideoBtn;
  engine::Ref<engine::Button> GiveUpBtn;
  engine::Ref<engine::CanvasGroup> GiveUpGroup;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<ShowRewardUI> curRewardUI;
  engine::Ref<engine::CanvasGroup> TimeGroup;
  engine::Ref<engine::Text> timeText;

  int32_t GotoLevel = 0;
  std::vector<RewardItem> Rewards;
  bool IsFinish = false;
  std::function<void()> OnComplete;
  bool isShow = false;
  std::shared_ptr<LimitMissionData> curData;
  engine::DateTime NextTime;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  bool isBackToLevel = false;
  bool CanClick = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("TitleText", TitleText);
    v("NormalGroup", NormalGroup);
    v("FinishGroup", FinishGroup);
    v("StartBtn", StartBtn);
    v("NotNowBtn", NotNowBtn);
    v("VideoBtn", VideoBtn);
    v("GiveUpBtn", GiveUpBtn);
    v("GiveUpGroup", GiveUpGroup);
    v("InfoText", InfoText);
    v("mapImageUI", mapImageUI);
    v("curRewardUI", curRewardUI);
    v("TimeGroup", TimeGroup);
    v("timeText", timeText);
  }

 protected:
  void Start() override;  // binds the buttons, once

 private:
  void Open(std::shared_ptr<LimitMissionData> curdata, bool isFinish,
            std::function<void()> mOnComplete);
  void ShowOffer();
  void ShowReward();
  engine::Routine UpdateTime();

  VideoAnswer video_;
  uint64_t countdown_ = 0;  // the running countdown's serial; a new opening ends the old
  bool bound_ = false;
};

}  // namespace game
