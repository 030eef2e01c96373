#pragma once
// The window that closes a timed event after its last sub-level. The event's total time gives
// one to three stars; every star whose box was not paid in an earlier run opens one box, in
// order: the box shows, opens, shows its rewards and offers a video that multiplies them (the
// swinging slider when the box holds coins, else the fixed doubling) or the plain claim; the
// window then goes home to the event page.
//
// A box is recorded as paid (EventController::OnClaimEventBox) in the same call that pays it,
// so both land in one store commit: a box the app dies before paying stays claimable, one
// that was paid is never paid again. Each box pays at most once: a second, late or post-claim
// video answer pays nothing. A box whose reward row is missing counts as empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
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

struct EventData;

class UIEventResult : public UIBase {
 public:
  // Opens the window for a run of `totaltime` seconds of the director's current event.
  void ShowUI(float totaltime);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void OnFinishShowUp() override;  // starts the first box when there is one to open
  void ShowPopUp() override {}
  void ShowPopClose() override {}

  // Fills the director's event-result slot.
  static void InstallHooks();
  // Stars of a run of `seconds` against the event's limits (minutes): 3 within Param1, 2
  // within Param2, else 1.
  static int32_t StarsFor(int64_t seconds, const EventData& event);

  // The steps, in the order of one box.
  engine::Routine CheckShowBox(bool first);
  void UpdateCoinNum(int32_t num);
  void OnClickVideoBtn();
  void DoubleVideoFinish(bool finished);
  void ShowAddCoin(std::function<void()> completion);
  void OnClickContinueTextBtn();
  void OnClickContinueBtn();
  // Every box of this window has been paid, or none was to open.
  bool Finished() const { return finished_; }

  engine::Ref<engine::Text> InfoText;
  std::vector<engine::Ref<engine::CanvasGroup>> StarsGroup;
  engine::Ref<engine::Text> TimeText;
  engine::Ref<engine::CanvasGroup> DoubleTextGroup, DoubleCoinGroup;
  engine::Ref<engine::Text> DoubleCoinText;
  engine::Ref<engine::Transform> VideoTra;
  std::vector<engine::Ref<engine::Image>> normalBoxs;
  std::vector<engine::Ref<engine::CanvasGroup>> NormalBoxGroups, OpenBoxGroups;
  engine::Ref<ShowRewardUI> curRewardUI;
  engine::Ref<engine::Text> VideoDoubleText;
  engine::Ref<engine::CanvasGroup> VideoBtnGroup, ContinueBtnGroup, ContinueTextBtnGroup;
  int32_t CurClaimBox = 0;
  bool IsShowOpenBox = false;
  int32_t NextState = 0;
  std::shared_ptr<EventData> curEventData;
  engine::Ref<engine::CanvasGroup> BoxGroup;
  engine::Ref<engine::Image> BoxImage;
  engine::Ref<engine::Transform> BoxAnimaTra;
  engine::Ref<AnimationTool> BoxAnimatool;
  std::function<void()> OnComplete;
  engine::Vec3 BoxMidPos{0, 110, 0};
  std::vector<RewardItem> showRewards;
  engine::Ref<engine::UIParticle> ClaimEffect, OpenEffect;
  int32_t StarCount = 1;
  bool CanClickBtn = false;
  engine::Ref<engine::Animator> BottomAnima;
  bool NeedShowVideoSlider = false;
  engine::Ref<VideoSliderUI> curVideoSlider;
  int32_t BaseCoinNum = 0;
  engine::Ref<engine::Text> CoinRewardText;
  int32_t DoubleNum = 1;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("InfoText", InfoText);
    v("StarsGroup", StarsGroup);
    v("TimeText", TimeText);
    v("DoubleTextGroup", DoubleTextGroup);
    v("DoubleCoinGroup", DoubleCoinGroup);
    v("DoubleCoinText", DoubleCoinText);
    v("VideoTra", VideoTra);
    v("normalBoxs", normalBoxs);
    v("NormalBoxGroups", NormalBoxGroups);
    v("OpenBoxGroups", OpenBoxGroups);
    v("curRewardUI", curRewardUI);
    v("VideoDoubleText", VideoDoubleText);
    v("VideoBtnGroup", VideoBtnGroup);
    v("ContinueBtnGroup", ContinueBtnGroup);
    v("ContinueTextBtnGroup", ContinueTextBtnGroup);
    v("BoxGroup", BoxGroup);
    v("BoxImage", BoxImage);
    v("BoxAnimaTra", BoxAnimaTra);
    v("BoxAnimatool", BoxAnimatool);
    v("ClaimEffect", ClaimEffect);
    v("OpenEffect", OpenEffect);
    v("BottomAnima", BottomAnima);
    v("curVideoSlider", curVideoSlider);
  }

 protected:
  void Awake() override;  // binds the three tap areas

 private:
  void StopSlider();
  void OnBoxOpened(uint64_t box);
  engine::Routine OpenFallback(uint64_t box, float seconds);
  // Records the box as paid and pays it, in one call; false when this box has paid already.
  bool PayBox(bool doubled);
  void AfterBox();
  void GoHome();

  uint64_t opening_ = 0;  // a new ShowUI makes every step of an older opening stale
  uint64_t box_ = 0;      // the same for each box of one opening
  bool boxStarted_ = false;
  bool boxOpened_ = false;  // the "Open" clip's end has run for this box
  bool boxPaid_ = false;
  bool videoPending_ = false;
  bool finished_ = false;
};

}  // namespace game
