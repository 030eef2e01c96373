#pragma once
// The swinging needle over a row of multipliers that picks how much a rewarded video
// multiplies a reward. The template's "Play" state swings AnimaSliderValue between 0 and 1;
// every frame while it plays the needle follows it, and the band under the needle picks the
// multiplier (DoubleNums[i] for the first band whose upper angle SliderValues[i] is not below
// the needle; above every bound counts as band 0). Hidden -> shown -> swinging -> stopped; the
// multiplier where it stopped stays valid.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace game {

class VideoSliderUI : public engine::Component {
 public:
  // Shows (labels written as "x{0}" of their multipliers) or hides (swing stopped) the slider;
  // either way the band under the needle is forgotten.
  void SetState(bool show);
  // Starts the swing from a random point; `callback` gets each new multiplier.
  void PlayAnima(std::function<void(int32_t)> callback);
  // Stops the swing where the needle is.
  void StopAnima();
  // The multiplier under the needle now, remembering its band.
  int32_t GetDoubleNum();
  // The band of a needle angle in degrees (any turn; taken in -180 to 180).
  int32_t BandOf(float angle) const;
  // A hook for an animation event of the template.
  void OnAnimaChangeDir() {}

  engine::Ref<engine::CanvasGroup> CurGroup;
  engine::Ref<engine::Animator> curAnima;
  engine::Ref<engine::Transform> SliderTra;
  float MinSliderValue = -33.1f;
  float MaxSliderValue = 33.1f;
  float AnimaSliderValue = 0;  // written by the "Play" clip
  int32_t curIndex = -1;
  bool IsPlay = false;
  std::function<void(int32_t)> OnNumChange;
  std::vector<engine::Ref<engine::Text>> numList;
  std::vector<engine::Ref<engine::Animator>> textAnimaList;
  float curSlidervalue = 0;
  std::vector<int32_t> DoubleNums{5, 8, 9, 10, 9, 8, 5};
  std::vector<float> SliderValues{-26.7f, -17.5f, -7.1f, 6.9f, 17.4f, 26.5f, 33.3f};

  template <class V>
  void Fields(V& v) {
    v("CurGroup", CurGroup);
    v("curAnima", curAnima);
    v("SliderTra", SliderTra);
    v("MinSliderValue", MinSliderValue);
    v("MaxSliderValue", MaxSliderValue);
    v("AnimaSliderValue", AnimaSliderValue);
    v("numList", numList);
    v("textAnimaList", textAnimaList);
    v("DoubleNums", DoubleNums);
    v("SliderValues", SliderValues);
  }

 protected:
  void Update() override;

 private:
  void PlaceNeedle();
  // The needle's signed angle, from the needle when there is one.
  float NeedleAngle() const;
  int32_t NumOfBand(int32_t band) const;
};

}  // namespace game
