#pragma once
// Steps that every reward box shares (the reward box, the event result, the level result and
// the cat box): the multiplier slider's start, the coin count-up after a multiplying video, and
// the plain claim that fades in under an offer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace game {

struct RewardItem;
class VideoSliderUI;

class BoxOfferSteps {
 public:
  // Shows and swings `slider`; every multiplier the needle passes runs `onBand` on `owner` while
  // it lives. The starting multiplier (the one under the needle, or the rewards' own when the
  // template has no slider) goes through `onBand` at once and is returned.
  template <class P>
  static int32_t StartVideoSlider(P* owner, VideoSliderUI* slider,
                                  const std::vector<RewardItem>& rewards,
                                  void (P::*onBand)(int32_t)) {
    engine::Ref<P> self(owner);
    const int32_t start = SwingSlider(slider, rewards, [self, onBand](int32_t n) {
      if (self) (self.Get()->*onBand)(n);
    });
    (owner->*onBand)(start);
    return start;
  }
  // Counts "x{0}" in `label` from `base` up to base x times over 0.8 s (ease out), then runs
  // `completion` 0.9 s after the start; the tween belongs to `owner` and stops with it.
  static void CountUpCoins(engine::Component* owner, engine::Ref<engine::Text> label, int32_t base,
                           int32_t times, std::function<void()> completion);
  // The claim control: hidden and refusing presses, faded in over 0.2 s after 1.1 s, usable
  // only once fully shown.
  static void FadeInClaim(engine::CanvasGroup* claim);
  // Makes `onAnswer` the host's rewarded-video answer: it runs while `owner` lives and
  // `stillAsked` holds (the same box, the video still awaited). Any other answer pays nothing:
  // it is logged under `who` and only tells the director the video has ended.
  template <class P>
  static void ArmVideo(P* owner, std::function<bool(const P&)> stillAsked,
                       std::function<void(P&, bool)> onAnswer, const std::string& who) {
    engine::Ref<P> self(owner);
    SetVideoAnswer([self, stillAsked = std::move(stillAsked), onAnswer = std::move(onAnswer),
                    who](bool finished) {
      if (self && stillAsked(*self.Get())) {
        onAnswer(*self.Get(), finished);
        return;
      }
      Unasked(who, finished);
    });
  }

 private:
  static int32_t SwingSlider(VideoSliderUI* slider, const std::vector<RewardItem>& rewards,
                             std::function<void(int32_t)> onBand);
  static void SetVideoAnswer(std::function<void(bool)> answer);
  static void Unasked(const std::string& who, bool finished);
};

}  // namespace game
