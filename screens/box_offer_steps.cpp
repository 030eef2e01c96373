/*
 * Carries out the non-template half of the steps shared by the reward boxes. StartVideoSlider and
 * ArmVideo in the header wrap their callbacks in a check that the owner still lives, then pass
 * them here, where the slider, the tweens and the host bridge are driven. The count-up and the
 * claim's fade are timed independently of each other.
 */
#include "screens/box_offer_steps.h"

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "engine/anim/tweens.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/reward_item.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "screens/video_slider_ui.h"

namespace game {

namespace {

constexpr float kCountUpTime = 0.8f;
constexpr float kCountUpEnd = 0.9f;
constexpr float kClaimFadeDelay = 1.1f;
constexpr float kClaimFadeTime = 0.2f;

}  // namespace

int32_t BoxOfferSteps::SwingSlider(VideoSliderUI* slider, const std::vector<RewardItem>& rewards,
                                   std::function<void(int32_t)> onBand) {
  // Without a slider `onBand` is dropped uncalled; StartVideoSlider itself passes the returned
  // multiplier to the owner, so the owner still gets one value.
  if (!slider) return GameManager::GetRewardDoubleNum(rewards);
  slider->SetState(true);
  slider->PlayAnima(std::move(onBand));
  return slider->GetDoubleNum();
}

void BoxOfferSteps::CountUpCoins(engine::Component* owner, engine::Ref<engine::Text> label,
                                 int32_t base, int32_t times, std::function<void()> completion) {
  // The multiplier is recorded as soon as the count starts, whether or not there is a label to
  // draw it in.
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoDouble(times);
  const float from = static_cast<float>(base);
  const float to = static_cast<float>(base) * static_cast<float>(times);
  engine::Tweens::Value(from, to, kCountUpTime,
                        [label, to](float v) {
                          if (!label) return;
                          // Fractions are cut off on the way up: from 10 to 30, a value of 17.8
                          // shows "x17". At or past the end the exact total is shown.
                          const int32_t shown =
                              v >= to ? static_cast<int32_t>(to) : static_cast<int32_t>(v);
                          ExpandMethod::SetText(label.Get(), engine::Format("x{0}", shown));
                        })
      .SetEase(engine::Ease::OutQuad)
      .SetTarget(owner);
  // Timed apart from the tween, 0.1 s after the count ends, so a lost label doesn't hold back the
  // completion.
  Tools::StartDelayShow(owner, kCountUpEnd, std::move(completion));
}

void BoxOfferSteps::FadeInClaim(engine::CanvasGroup* claim) {
  if (!claim) return;
  // The group refuses presses from this moment. The fade moves only the alpha, so presses come
  // back in its completion, 1.3 s from now.
  claim->alpha = 0;
  claim->interactable = false;
  claim->blocksRaycasts = false;
  engine::Ref<engine::CanvasGroup> group(claim);
  engine::Tweens::Fade(claim, 1.0f, kClaimFadeTime)
      .SetDelay(kClaimFadeDelay)
      .SetEase(engine::Ease::Linear)
      .OnComplete([group] {
        if (group) Tools::SetGroupState(group.Get(), true);
      });
}

void BoxOfferSteps::SetVideoAnswer(std::function<void(bool)> answer) {
  // The host has one answer slot: arming a new video replaces the earlier handler.
  if (Platform* platform = Platform::Instance()) platform->OnVideoAdsFinished = std::move(answer);
}

void BoxOfferSteps::Unasked(const std::string& who, bool finished) {
  // The box is gone, or another one is on offer: nothing is paid for this answer.
  PVLog::LogWarning(who + ": a video answer for a closed box pays nothing");
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

}  // namespace game
