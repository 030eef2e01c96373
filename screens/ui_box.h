#pragma once
// The reward-box popup shared by every box claimed outside a level result (login bonus,
// calendar, find-box chain, collection album, daily missions). One template backs two panels,
// "BoxPanel" and "TopBoxPanel" (above other popups); each instance serves every box and every
// ShowUI starts it afresh.
//
// The chain of one opening: closed box waiting (0.5 s, 0.1 s for "mission") -> flying to the
// middle (0.6 s) -> "Open" clip -> rewards shown -> 0.5 s -> the offer (the multiplier slider,
// the tool doubling wording, or the plain claim button) -> claimed or multiplied by a video ->
// paid through GameManager::GetReward -> closed once the coins have landed -> oncomplete.
//
// Nothing is paid before the claim. The payment and the caller's onPaid (where the caller
// writes that the box was paid) run in the same call, so both land in the same store commit:
// a box the app dies before paying stays claimable, one that was paid is recorded as paid.
// Each opening pays at most once: a second, late or post-claim video answer pays nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/reward_item.h"
#include "interface/animation_tool.h"
#include "interface/ui_base.h"
#include "screens/show_reward_ui.h"
#include "screens/video_slider_ui.h"

namespace game {

class UIBox : public UIBase {
 public:
  // Opens a box. `boxImage` is the tapped box picture (its sprite, scale and screen position;
  // none starts the box in the middle). `rewards` is copied, never changed. `onStartFly` runs
  // when the box starts to fly; `onPaid(doubled)` right where the rewards are paid, in the same
  // frame; `oncomplete` once the panel has closed.
  void ShowUI(const std::string& source, engine::Image* boxImage,
              const std::vector<RewardItem>& rewards, bool showDouble,
              std::function<void()> onStartFly, std::function<void()> oncomplete,
              std::function<void(bool)> onPaid = nullptr);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ShowPopUp() override {}  // the box makes its own sounds
  void ShowPopClose() override {}

  // The steps and handlers, in the order of the chain.
  void ShowOpenBox();
  void UpdateCoinNum(int32_t n);
  void OnClickVideoBtn();
  void DoubleVideoFinish(bool finished);
  void ShowAddCoin(std::function<void()> completion);
  void OnClickClaimBtn();
  // Paid in this opening.
  bool Paid() const { return paid_; }
  // The panel is between ShowUI and its close.
  bool IsOpen() const { return open_; }

  engine::Ref<engine::Text> titleText, DoubleText, DoubleCoinText, CoinRewardText;
  engine::Ref<engine::CanvasGroup> VideoGroup, DoubleTextGroup, DoubleCoinGroup, ClaimBtnGroup,
      ClaimTextGroup, BoxGroup;
  engine::Ref<engine::Button> VideoBtn, ClaimBtn, ClaimTextBtn;
  engine::Ref<engine::Image> BoxImage;
  engine::Ref<engine::Transform> BoxAnimaTra;
  engine::Ref<AnimationTool> BoxAnimatool;
  std::function<void()> OnComplete;
  engine::Vec3 BoxMidPos{0, 166, 0};
  engine::Vec3 BoxMidPos2{0, 250, 0};
  std::vector<RewardItem> showRewards;
  engine::Ref<ShowRewardUI> curRewardUI;
  engine::Vec3 rewardPos{0, 7, 0};
  engine::Vec3 rewardPos2{0, 120, 0};
  bool ShowDoubleBtn = false;
  engine::Ref<engine::UIParticle> ClaimEffect, OpenEffect;
  int32_t DoubleNum = 1;
  std::string Source;
  bool NeedShowVideoSlider = false;
  engine::Ref<VideoSliderUI> curVideoSlider;
  int32_t BaseCoinNum = 0;
  bool isCanClick = false;
  engine::Ref<engine::Animator> BottomAnima;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("titleText", titleText);
    v("DoubleText", DoubleText);
    v("VideoGroup", VideoGroup);
    v("VideoBtn", VideoBtn);
    v("DoubleTextGroup", DoubleTextGroup);
    v("DoubleCoinGroup", DoubleCoinGroup);
    v("DoubleCoinText", DoubleCoinText);
    v("ClaimBtnGroup", ClaimBtnGroup);
    v("ClaimBtn", ClaimBtn);
    v("ClaimTextGroup", ClaimTextGroup);
    v("ClaimTextBtn", ClaimTextBtn);
    v("BoxGroup", BoxGroup);
    v("BoxImage", BoxImage);
    v("BoxAnimaTra", BoxAnimaTra);
    v("BoxAnimatool", BoxAnimatool);
    v("BoxMidPos", BoxMidPos);
    v("BoxMidPos2", BoxMidPos2);
    v("curRewardUI", curRewardUI);
    v("rewardPos", rewardPos);
    v("rewardPos2", rewardPos2);
    v("ClaimEffect", ClaimEffect);
    v("OpenEffect", OpenEffect);
    v("curVideoSlider", curVideoSlider);
    v("BottomAnima", BottomAnima);
  }

 protected:
  void Awake() override;  // binds the video and claim buttons

 private:
  void StartFly();
  void OnBoxOpened();
  void ShowOffer();
  // Pays the box copies once; false when this opening has paid already.
  bool Pay(bool doubled);
  void PlayHidePop();
  // The video source word of this box's analytics, empty when it records none.
  std::string VideoSource() const;
  engine::Routine OpenFallback(uint64_t opening, float seconds);

  std::function<void()> onStartFly_;
  std::function<void(bool)> onPaid_;
  uint64_t opening_ = 0;  // a new ShowUI makes every step of an older opening stale
  bool open_ = false;
  bool paid_ = false;
  bool opened_ = false;  // the "Open" clip's end has run in this opening
  bool videoPending_ = false;
};

}  // namespace game
