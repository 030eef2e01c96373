#pragma once
// The cat box popup: a full cat progress box flies in and opens, shows its rewards (already
// paid by the cat result when the box filled) and offers a rewarded video that adds the
// rewards (multiplier - 1) times more, or the plain claim. Its "HidePop" state closes it (the
// template's end event, else after the state's length); the cat result waits for that close.
// Each opening pays the extra at most once: a second, late or post-claim answer pays nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/reward_item.h"
#include "interface/animation_tool.h"
#include "interface/ui_base.h"
#include "screens/show_reward_ui.h"

namespace game {

class UICatBox : public UIBase {
 public:
  // Opens the popup for `rewards` that the caller has paid. `curImage` gives the box's scale;
  // `onStartFly` runs 0.3 s after opening; `oncomplete` once the popup has closed.
  void ShowUI(const std::string& source, engine::Image* curImage,
              const std::vector<RewardItem>& rewards, std::function<void()> onStartFly,
              std::function<void()> oncomplete);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ShowPopUp() override {}
  void ShowPopClose() override {}

  void OnClickVideoBtn();
  void DoubleVideoFinish(bool finished);
  void OnClickClaimBtn();
  // The video's extra was paid in this opening.
  bool PaidExtra() const { return paid_; }

  engine::Ref<engine::Text> DoubleText;
  engine::Ref<engine::CanvasGroup> VideoGroup;
  engine::Ref<engine::Button> VideoBtn;
  engine::Ref<engine::CanvasGroup> ClaimTextGroup;
  engine::Ref<engine::Button> ClaimTextBtn;
  engine::Ref<engine::CanvasGroup> BoxGroup;
  engine::Ref<AnimationTool> BoxAnimatool;
  std::function<void()> OnComplete;
  std::vector<RewardItem> showRewards;
  engine::Ref<ShowRewardUI> curRewardUI;
  engine::Ref<engine::UIParticle> ClaimEffect;
  std::string Source;
  int32_t DoubleNum = 1;
  bool isCanClick = false;
  engine::Ref<engine::Animator> BottomAnima;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("DoubleText", DoubleText);
    v("VideoGroup", VideoGroup);
    v("VideoBtn", VideoBtn);
    v("ClaimTextGroup", ClaimTextGroup);
    v("ClaimTextBtn", ClaimTextBtn);
    v("BoxGroup", BoxGroup);
    v("BoxAnimatool", BoxAnimatool);
    v("curRewardUI", curRewardUI);
    v("ClaimEffect", ClaimEffect);
    v("BottomAnima", BottomAnima);
  }

 protected:
  void Start() override;  // binds the video and claim buttons

 private:
  void OnBoxShown(uint64_t opening);
  void ShowOffer();
  // "HidePop" and "CollectFly"; the close follows the state's end.
  void HideAndClose();
  engine::Routine AfterClip(uint64_t opening, float seconds, bool close);

  uint64_t opening_ = 0;
  bool shown_ = false;  // the box's "Show" end has run in this opening
  bool paid_ = false;
  bool hiding_ = false;
  bool videoPending_ = false;
};

}  // namespace game
