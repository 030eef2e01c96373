/*
 * Plays one opening of a cat box as a chain of timed steps: the "Show" clip, the reward strip, the
 * offer, then a claim or a video, and the hide that ends in the close. Each ShowUI takes a new
 * opening_ number, which delayed steps capture and compare, so a step left from an earlier opening
 * does nothing. Clip end events are backed up by timers, and the flags make sure that only the
 * first of the two acts.
 */
#include "screens/ui_cat_box.h"

#include <algorithm>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "screens/box_offer_steps.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

// Seconds. The first two count from ShowUI, kOfferDelay from the moment the rewards appear, and
// kExtraDelay from the paid video answer to the hide.
constexpr float kFlyAt = 0.3f;
constexpr float kOpenSoundAt = 1.0833334f;
constexpr float kOfferDelay = 0.5f;
constexpr float kExtraDelay = 0.4f;

void Sound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

// The states sent here are 0 when the popup opens, 1 when the video is asked for, 2 when its extra
// is paid and 3 when it was not finished.
void Record(int32_t state) {
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd("CatBox", state);
}

}  // namespace

void UICatBox::Start() {
  engine::Ref<UICatBox> self(this);
  if (VideoBtn)
    VideoBtn->onClick.AddListener([self] {
      if (self) self->OnClickVideoBtn();
    });
  if (ClaimTextBtn)
    ClaimTextBtn->onClick.AddListener([self] {
      if (self) self->OnClickClaimBtn();
    });
}

void UICatBox::ShowUI(const std::string& source, engine::Image* curImage,
                      const std::vector<RewardItem>& rewards, std::function<void()> onStartFly,
                      std::function<void()> oncomplete) {
  // Taken before anything is scheduled, so every step below captures the number of this opening.
  const uint64_t opening = ++opening_;
  showRewards = rewards;  // copies: the caller's row keeps its counts
  Source = source;
  OnComplete = std::move(oncomplete);
  shown_ = paid_ = hiding_ = videoPending_ = false;
  Tools::SetGroupState(VideoGroup.Get(), false);
  Tools::SetGroupState(ClaimTextGroup.Get(), false);
  Tools::SetGroupState(BoxGroup.Get(), true);
  if (curRewardUI) curRewardUI->SetState(false);
  isCanClick = true;
  UIBase::ShowUI();
  Sound(&SoundManager::PlayGetBoxSound);
  Record(0);
  if (ClaimEffect) {
    if (curImage) ClaimEffect->transform()->SetLocalScale(curImage->transform()->localScale());
    Tools::SetUIParticle(ClaimEffect.Get(), true);
  }
  engine::Ref<UICatBox> self(this);
  engine::Animator* animator = BoxAnimatool ? BoxAnimatool->CurAnimator.Get() : nullptr;
  const float length = Tools::getAnimationLength(animator, "Show");
  if (BoxAnimatool)
    BoxAnimatool->PlayAnimator(
        "Show", nullptr,
        [self, opening] {
          if (self) self->OnBoxShown(opening);
        },
        1);
  // A box without its "Show" clip or end event still shows its rewards.
  StartRoutine(AfterClip(opening, std::max(length, 0.0f), false));
  // `onStartFly` may be empty. It is skipped if the popup closes or reopens within the 0.3 s.
  Tools::StartDelayShow(this, kFlyAt, [self, opening, fly = std::move(onStartFly)] {
    if (!self || self->opening_ != opening) return;
    if (fly) fly();
    Sound(&SoundManager::PlayBoxFlySound);
  });
  Tools::StartDelayShow(this, kOpenSoundAt, [self, opening] {
    if (self && self->opening_ == opening) Sound(&SoundManager::PlayBoxOpenSound);
  });
}

// Waits for the clip's length and one more frame, which lets the clip's own end event act first.
// After "Show", shown_ then turns the second call of OnBoxShown into nothing; after "HidePop", a
// changed opening_ or CloseFinished does the same for the close.
engine::Routine UICatBox::AfterClip(uint64_t opening, float seconds, bool close) {
  co_await engine::WaitForSeconds(seconds);
  co_await engine::WaitForNextFrame{};
  if (opening != opening_) co_return;
  if (!close) {
    OnBoxShown(opening);
  } else if (!CloseFinished()) {
    // "HidePop" ended without its close event.
    CloseUI();
  }
}

// Reached from both the clip's end event and the AfterClip timer; shown_ lets only the first one
// through.
void UICatBox::OnBoxShown(uint64_t opening) {
  if (opening != opening_ || shown_) return;
  shown_ = true;
  if (curRewardUI) curRewardUI->ShowRewards(showRewards);
  engine::Ref<UICatBox> self(this);
  // A claim tapped during this half second sets hiding_, and the offer must not appear on a box
  // that is already leaving.
  Tools::StartDelayShow(this, kOfferDelay, [self, opening] {
    if (self && self->opening_ == opening && !self->hiding_) self->ShowOffer();
  });
}

void UICatBox::ShowOffer() {
  if (BottomAnima) BottomAnima->Play("Show", 0, 0);
  // Fixed here for both the label and the later payment, so the player gets the multiplier that
  // was shown.
  DoubleNum = GameManager::GetRewardDoubleNum(showRewards);
  if (DoubleText)
    ExpandMethod::SetText(DoubleText.Get(),
                          StrDictionary::GetDictionaryString("1500002", "1500002", DoubleNum));
  Tools::SetGroupState(VideoGroup.Get(), true);
  BoxOfferSteps::FadeInClaim(ClaimTextGroup.Get());
}

void UICatBox::OnClickVideoBtn() {
  if (!isCanClick || paid_) return;
  Sound(&SoundManager::PlayButtonSound);
  // The armed check accepts an answer only for this opening and only while one is pending.
  const uint64_t opening = opening_;
  videoPending_ = true;
  // Armed before the ad is requested, so that even an immediate answer finds its handler.
  BoxOfferSteps::ArmVideo<UICatBox>(
      this, [opening](const UICatBox& b) { return b.opening_ == opening && b.videoPending_; },
      [](UICatBox& b, bool finished) { b.DoubleVideoFinish(finished); }, "UICatBox");
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd(nullptr);
  Record(1);
}

// Only a finished video before any claim pays. An unfinished one leaves isCanClick set, so the
// player can try again or claim.
void UICatBox::DoubleVideoFinish(bool finished) {
  videoPending_ = false;
  GameManager* gm = GameManager::Instance();
  if (finished && isCanClick && !paid_) {
    isCanClick = false;
    paid_ = true;
    // The strip shows the whole multiplied box; the base was paid by the cat result.
    std::vector<RewardItem> shown = showRewards;
    // With a count of 10 and a multiplier of 3 the strip shows 30.
    for (RewardItem& r : shown) r.rewardCount *= DoubleNum;
    if (curRewardUI) curRewardUI->ShowRewards(shown);
    // In the same example 20 is paid here, which with the 10 already paid makes the 30 on the
    // strip. The display copy has to be made before this line changes showRewards.
    for (RewardItem& r : showRewards) r.rewardCount *= DoubleNum - 1;
    // Paid at the answer, so a player who leaves during the hide keeps the watched extra.
    if (gm)
      gm->GetReward(showRewards, engine::Vec3{}, curRewardUI.Get(), nullptr, Source, true, false);
    else
      PVLog::LogError("UICatBox: no game director to pay the video's extra");
    engine::Ref<UICatBox> self(this);
    const uint64_t opening = opening_;
    // Leaves the multiplied strip visible for 0.4 s before the hide begins.
    Tools::StartDelayShow(this, kExtraDelay, [self, opening] {
      if (self && self->opening_ == opening) self->HideAndClose();
    });
    Record(2);
  } else if (finished) {
    PVLog::LogWarning("UICatBox: a video answer after the claim pays nothing");
  } else {
    Record(3);
  }
  if (gm) gm->RewardedVideoDisplayed(finished);
}

// Pays nothing, as the base rewards are already the player's. Clearing isCanClick also sends a
// later video answer to the branch that only logs.
void UICatBox::OnClickClaimBtn() {
  if (!isCanClick) return;
  isCanClick = false;
  Sound(&SoundManager::PlayButtonSound);
  HideAndClose();
}

void UICatBox::HideAndClose() {
  if (hiding_) return;
  hiding_ = true;
  if (BoxAnimatool) BoxAnimatool->PlayAnimator("CollectFly", nullptr, nullptr, 1);
  engine::Animator* a = popUpAnimator.Get();
  // Without an active animator that has this state, no end event could come, so the popup closes
  // directly.
  const bool clip =
      a && a->isActiveAndEnabled() && a->HasState(0, engine::Animator::StringToHash("HidePop"));
  if (!clip) {
    CloseUI();
    return;
  }
  a->Play("HidePop", 0, 0);
  // Its end event closes the popup; without one the close comes after the state's length.
  StartRoutine(AfterClip(opening_, std::max(Tools::getAnimationLength(a, "HidePop"), 0.0f), true));
}

// Raising opening_ makes the remaining delayed steps stale, the AfterClip timer included. The
// completion runs before DestroyUI.
void UICatBox::OnCloseUI() {
  if (UIGamePlay* screen = m_gameplay()) screen->UpdateToolsInfo();
  UIBase::OnCloseUI();
  ++opening_;
  videoPending_ = false;
  engine::Tweens::Kill(this);
  if (OnComplete) {
    // Emptied before the call, so the completion runs once even if it leads back into this popup.
    auto done = std::move(OnComplete);
    OnComplete = nullptr;
    done();
  }
  DestroyUI();
}

}  // namespace game
