/*
 * Runs the reward box popup from opening to payment. ShowUI resets the state and places the box,
 * StartFly moves it to the middle, ShowOpenBox plays the clip, OnBoxOpened shows the rewards and
 * ShowOffer brings up the buttons. A claim pays the plain rewards, a finished video the multiplied
 * ones; both end in Pay, which closes the popup. The steps are joined by delays and callbacks, so
 * each carries the number of its opening and does nothing once a newer one has begun.
 */
#include "screens/ui_box.h"

#include <algorithm>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "interface/ui_effect_manager.h"
#include "screens/box_offer_steps.h"

namespace game {

namespace {

constexpr float kFlyTime = 0.6f;
constexpr float kOfferDelay = 0.5f;

// Takes the sound as a member pointer so that the manager is tested in one place; without a
// manager the step is silent.
void Sound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

}  // namespace

void UIBox::Awake() {
  UIBase::Awake();
  // The button handlers hold a Ref and test it, since a button could outlive this component.
  engine::Ref<UIBox> self(this);
  if (VideoBtn)
    VideoBtn->onClick.AddListener([self] {
      if (self) self->OnClickVideoBtn();
    });
  // Both claim buttons share one handler; ShowOffer decides which of them appears.
  for (auto* button : {ClaimBtn.Get(), ClaimTextBtn.Get()})
    if (button)
      button->onClick.AddListener([self] {
        if (self) self->OnClickClaimBtn();
      });
}

void UIBox::ShowUI(const std::string& source, engine::Image* boxImage,
                   const std::vector<RewardItem>& rewards, bool showDouble,
                   std::function<void()> onStartFly, std::function<void()> oncomplete,
                   std::function<void(bool)> onPaid) {
  if (open_)
    PVLog::LogError("UIBox.ShowUI while a box is open: the first caller's completion is dropped");
  // If opening 3 is replaced by opening 4, a delay or tween still pending from 3 compares 3 with 4
  // and stops.
  const uint64_t opening = ++opening_;
  Source = source;
  showRewards = rewards;  // the box's own copies; the caller's counts stay
  OnComplete = std::move(oncomplete);
  onStartFly_ = std::move(onStartFly);
  onPaid_ = std::move(onPaid);
  ShowDoubleBtn = showDouble;
  open_ = true;
  paid_ = opened_ = videoPending_ = false;

  Tools::SetGroupState(VideoGroup.Get(), false);
  Tools::SetGroupState(ClaimBtnGroup.Get(), false);
  Tools::SetGroupState(ClaimTextGroup.Get(), false);
  if (curRewardUI) curRewardUI->SetState(false);
  if (curVideoSlider) curVideoSlider->SetState(false);
  Tools::SetGroupState(BoxGroup.Get(), true);
  NeedShowVideoSlider = false;
  isCanClick = true;
  ItemUI* coinCell = curRewardUI ? curRewardUI->FirstCell() : nullptr;
  // The count-up after a video writes into the first cell's text; a strip without cells leaves
  // this reference empty.
  CoinRewardText = coinCell ? coinCell->countText : engine::Ref<engine::Text>();
  // A mission box gets the multiplier slider even when showDouble is false, but only if it holds a
  // coin reward. The first coin reward sets the base amount.
  if (showDouble || source == "mission") {
    for (const RewardItem& r : showRewards)
      if (r.curItem && r.curItem->getItemType() == ItemType::Coin) {
        NeedShowVideoSlider = true;
        BaseCoinNum = r.rewardCount;
        break;
      }
  }

  UIBase::ShowUI();
  // Without a sprite from the caller, the popup keeps the one it has.
  if (BoxImage && boxImage && boxImage->sprite()) {
    BoxImage->SetSprite(boxImage->sprite());
    BoxImage->SetNativeSize();
  }
  // The box starts with the scale and place of the image it came from, so it seems to lift off
  // that image. Any earlier tween is killed first, or it would go on moving the box.
  if (BoxAnimaTra) {
    engine::Tweens::Kill(BoxAnimaTra.Get());
    if (boxImage) {
      BoxAnimaTra->SetLocalScale(boxImage->transform()->localScale());
      const engine::Vec3 world = boxImage->transform()->position();
      if (UIEffectManager* fx = UIEffectManager::Instance())
        BoxAnimaTra->SetLocalPosition(fx->GetUIPosByUICamera(world));
      else
        BoxAnimaTra->SetPosition(world);
    } else {
      BoxAnimaTra->SetLocalScale({1, 1, 1});
      // With no source image the box starts at its target, so the flight covers no distance but
      // still takes its 0.6 s.
      BoxAnimaTra->SetLocalPosition(NeedShowVideoSlider ? BoxMidPos2 : BoxMidPos);
    }
  }
  Sound(&SoundManager::PlayGetBoxSound);
  if (BoxAnimatool) BoxAnimatool->PlayAnimator("Idle", nullptr, nullptr, 1);

  const bool mission = source == "mission";
  Tools::SetUIParticle(ClaimEffect.Get(), !mission);
  engine::Ref<UIBox> self(this);
  Tools::StartDelayShow(this, mission ? 0.1f : 0.5f, [self, opening] {
    if (self && self->opening_ == opening) self->StartFly();
  });
}

void UIBox::StartFly() {
  // The callback is moved out and cleared before it runs, so it fires once for an opening.
  if (onStartFly_) {
    auto fly = std::move(onStartFly_);
    onStartFly_ = nullptr;
    fly();
  }
  Sound(&SoundManager::PlayBoxFlySound);
  if (curRewardUI)
    curRewardUI->transform()->SetLocalPosition(NeedShowVideoSlider ? rewardPos2 : rewardPos);
  engine::Ref<UIBox> self(this);
  const uint64_t opening = opening_;
  auto arrived = [self, opening] {
    if (self && self->opening_ == opening) self->ShowOpenBox();
  };
  // Without a box to move, the sequence goes straight on to the opening step.
  if (!BoxAnimaTra) {
    arrived();
    return;
  }
  // Scale and move last equally long, so the box reaches full size as it lands; only the move
  // carries the completion.
  engine::Tweens::Scale(BoxAnimaTra.Get(), 1.0f, kFlyTime);
  engine::Tweens::LocalMove(BoxAnimaTra.Get(), NeedShowVideoSlider ? BoxMidPos2 : BoxMidPos,
                            kFlyTime)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete(arrived);
}

void UIBox::ShowOpenBox() {
  Sound(&SoundManager::PlayBoxOpenSound);
  engine::Ref<UIBox> self(this);
  const uint64_t opening = opening_;
  auto mid = [self, opening] {
    if (self && self->opening_ == opening) Tools::SetUIParticle(self->OpenEffect.Get(), true);
  };
  auto end = [self, opening] {
    if (self && self->opening_ == opening) self->OnBoxOpened();
  };
  engine::Animator* animator = BoxAnimatool ? BoxAnimatool->CurAnimator.Get() : nullptr;
  const float length = Tools::getAnimationLength(animator, "Open");
  if (BoxAnimatool) BoxAnimatool->PlayAnimator("Open", mid, end, 1);
  // A template whose box has no "Open" clip, or whose clip lost its end event, still opens.
  if (length <= 0) PVLog::LogWarning("UIBox: the box has no \"Open\" clip; it opens at once");
  // The clip's end callback and this routine both lead to OnBoxOpened. The opened_ flag lets the
  // first one through and turns the second into nothing.
  StartRoutine(OpenFallback(opening, std::max(length, 0.0f)));
}

engine::Routine UIBox::OpenFallback(uint64_t opening, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // The extra frame gives the clip's own end callback the first chance.
  co_await engine::WaitForNextFrame{};
  if (opening == opening_ && !opened_) OnBoxOpened();
}

void UIBox::OnBoxOpened() {
  if (opened_) return;
  opened_ = true;
  Tools::SetGroupState(BoxGroup.Get(), false);
  if (curRewardUI) curRewardUI->ShowRewards(showRewards);
  engine::Ref<UIBox> self(this);
  const uint64_t opening = opening_;
  Tools::StartDelayShow(this, kOfferDelay, [self, opening] {
    if (self && self->opening_ == opening) self->ShowOffer();
  });
}

// Picks one of three offers. With the slider, the multiplier follows the needle; with showDouble
// but no coins, it is a fixed number from the rewards; otherwise only the plain claim button
// appears, and the early return keeps the video button hidden.
void UIBox::ShowOffer() {
  if (BottomAnima) BottomAnima->Play("Show", 0, 0);
  if (NeedShowVideoSlider) {
    DoubleNum = BoxOfferSteps::StartVideoSlider(this, curVideoSlider.Get(), showRewards,
                                                &UIBox::UpdateCoinNum);
    Tools::SetGroupState(DoubleTextGroup.Get(), false);
    Tools::SetGroupState(DoubleCoinGroup.Get(), true);
  } else if (!ShowDoubleBtn) {
    Tools::SetGroupState(ClaimBtnGroup.Get(), true);
    return;
  } else {
    Tools::SetGroupState(DoubleTextGroup.Get(), true);
    Tools::SetGroupState(DoubleCoinGroup.Get(), false);
    DoubleNum = GameManager::GetRewardDoubleNum(showRewards);
    if (DoubleText)
      ExpandMethod::SetText(DoubleText.Get(),
                            StrDictionary::GetDictionaryString("1500002", "1500002", DoubleNum));
  }
  Tools::SetGroupState(VideoGroup.Get(), true);
  // The text claim fades in under the offer and takes presses only once fully shown.
  BoxOfferSteps::FadeInClaim(ClaimTextGroup.Get());
}

void UIBox::UpdateCoinNum(int32_t n) {
  // Stores the multiplier that a finished video will apply, so the shown amount and the payment
  // agree: 3 with a base of 50 shows 150.
  DoubleNum = n;
  if (DoubleCoinText)
    ExpandMethod::SetText(DoubleCoinText.Get(), engine::Format("{0}", n * BaseCoinNum));
}

void UIBox::OnClickClaimBtn() {
  // The first claim clears the flag, so a second press, or a video answer that comes later, cannot
  // pay again.
  if (!isCanClick) return;
  isCanClick = false;
  if (NeedShowVideoSlider && curVideoSlider) curVideoSlider->StopAnima();
  Sound(&SoundManager::PlayButtonSound);
  PlayHidePop();
  Pay(false);
}

void UIBox::OnClickVideoBtn() {
  // Unlike a claim, this press leaves isCanClick set, so the player can still claim while the
  // video is pending or after it fails.
  if (!isCanClick) return;
  if (NeedShowVideoSlider && curVideoSlider) curVideoSlider->StopAnima();
  Sound(&SoundManager::PlayButtonSound);
  const uint64_t opening = opening_;
  // Set before arming, because the condition passed below reads it. That condition turns false
  // once the box closes, gets its answer or opens again.
  videoPending_ = true;
  BoxOfferSteps::ArmVideo<UIBox>(
      this, [opening](const UIBox& b) { return b.opening_ == opening && b.videoPending_; },
      [](UIBox& b, bool finished) { b.DoubleVideoFinish(finished); }, "UIBox");
  // The video is requested only after the answer handler is armed, so even an immediate answer
  // finds it.
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd(nullptr);
  const std::string src = VideoSource();
  if (!src.empty())
    if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd(src, 1);
}

void UIBox::DoubleVideoFinish(bool finished) {
  videoPending_ = false;
  const std::string src = VideoSource();
  FirebaseManager* fb = FirebaseManager::Instance();
  // A claim may have come first, so both the click flag and the payment flag must still allow
  // paying.
  if (finished && isCanClick && !paid_) {
    isCanClick = false;
    // Every reward is multiplied, not just the coins: with 3, 50 coins and 2 tools become 150 and
    // 6. BaseCoinNum stays 50, so the count-up can still start from the old amount.
    for (RewardItem& r : showRewards) r.rewardCount *= DoubleNum;
    engine::Ref<UIBox> self(this);
    const uint64_t opening = opening_;
    ShowAddCoin([self, opening] {
      if (!self || self->opening_ != opening) return;
      self->PlayHidePop();
      self->Pay(true);
    });
    if (fb && !src.empty()) fb->RecordVideoAd(src, 2);
  } else if (finished) {
    // Claimed while the video ran: the claim has paid this opening.
    PVLog::LogWarning("UIBox: a video answer after the claim pays nothing");
  } else if (fb && !src.empty()) {
    fb->RecordVideoAd(src, 3);
  }
  // The director hears of the answer in every case, whether or not it paid.
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UIBox::ShowAddCoin(std::function<void()> completion) {
  // Without the slider there is no coin count to animate, so payment follows at once.
  if (!NeedShowVideoSlider) {
    completion();
    return;
  }
  BoxOfferSteps::CountUpCoins(this, CoinRewardText, BaseCoinNum, DoubleNum,
                              std::move(completion));
}

// Returns true only when this call handed the rewards to the director. Without a director, onPaid_
// is not called.
bool UIBox::Pay(bool doubled) {
  if (paid_) return false;
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    // Nothing can pay: the box closes unpaid, so its caller still holds it as claimable.
    PVLog::LogError("UIBox: no game director to pay the box");
    CloseUI();
    return false;
  }
  // Set before the callbacks run, so a nested call to Pay returns false.
  paid_ = true;
  // The caller's record of the payment first, then the payment, in this same call.
  if (onPaid_) onPaid_(doubled);
  engine::Ref<UIBox> self(this);
  // The strip is passed along so that the payment can ask it, through GetTypePos, where each
  // type's rewards start. The popup closes only when the payment reports back.
  gm->GetReward(
      showRewards, engine::Vec3{}, curRewardUI.Get(),
      [self] {
        if (self) self->CloseUI();
      },
      Source, doubled, true);
  return true;
}

void UIBox::PlayHidePop() {
  // The state is checked first because a template may lack this clip; payment does not wait for
  // it.
  engine::Animator* a = popUpAnimator.Get();
  if (a && a->isActiveAndEnabled() && a->HasState(0, engine::Animator::StringToHash("HidePop")))
    a->Play("HidePop", 0, 0);
}

// Only the two sources named here get ad records; for others the callers skip recording.
std::string UIBox::VideoSource() const {
  if (Source == "progressbox") return "Progress";
  if (Source == "mission") return "mission";
  return "";
}

void UIBox::OnCloseUI() {
  UIBase::OnCloseUI();
  open_ = false;
  videoPending_ = false;
  engine::Tweens::Kill(this);
  // The completion runs last and is detached first, so it may open this box again: open_ is
  // already false, and the new opening's completion is not overwritten.
  if (OnComplete) {
    auto done = std::move(OnComplete);
    OnComplete = nullptr;
    done();
  }
}

}  // namespace game
