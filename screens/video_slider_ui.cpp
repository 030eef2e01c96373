/*
 * Swings a needle across bands and reports the multiplier under it. While playing, Update turns
 * AnimaSliderValue into an angle, finds the band and calls back only when the band changes.
 * GetDoubleNum reads the needle's current band on demand.
 */
#include "screens/video_slider_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"

namespace game {

namespace {

// From a to b the short way round, as a needle turns.
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 the difference -340 becomes 20, so the needle passes 360 instead of turning
  // back.
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

// Brings an angle into (-180, 180], so 330 read back from the transform compares as -30 with the
// band limits.
float Signed(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}

}  // namespace

void VideoSliderUI::SetState(bool show) {
  // No band is -1, so the next Update reports even band 0.
  curIndex = -1;
  if (CurGroup) Tools::SetGroupState(CurGroup.Get(), show);
  if (!show) {
    IsPlay = false;
    return;
  }
  for (size_t i = 0; i < numList.size(); ++i) {
    if (!numList[i]) continue;
    const int32_t num = i < DoubleNums.size() ? DoubleNums[i] : 1;
    ExpandMethod::SetText(numList[i].Get(), engine::Format("x{0}", num));
  }
}

void VideoSliderUI::PlayAnima(std::function<void(int32_t)> callback) {
  IsPlay = true;
  OnNumChange = std::move(callback);
  // Starts at a random point in the first 90% of the clip.
  if (curAnima) curAnima->Play("Play", 0, engine::Random::Range(0.0f, 0.9f));
  PlaceNeedle();
}

void VideoSliderUI::StopAnima() {
  IsPlay = false;
  if (curAnima) curAnima->SetTrigger("Stop");
}

int32_t VideoSliderUI::GetDoubleNum() {
  curIndex = BandOf(NeedleAngle());
  return NumOfBand(curIndex);
}

// SliderValues are upper limits and must ascend, since the first one at or above the angle wins:
// with -30, 30, 90, angle 0 gives band 1. Past the last limit the result is band 0.
int32_t VideoSliderUI::BandOf(float angle) const {
  const float a = Signed(angle);
  for (size_t i = 0; i < SliderValues.size(); ++i)
    if (SliderValues[i] >= a) return static_cast<int32_t>(i);
  return 0;
}

int32_t VideoSliderUI::NumOfBand(int32_t band) const {
  if (band >= 0 && band < static_cast<int32_t>(DoubleNums.size()))
    return DoubleNums[static_cast<size_t>(band)];
  // A template with fewer multipliers than bands: the video still pays, unmultiplied.
  PVLog::LogError("VideoSliderUI: no multiplier for band " + std::to_string(band));
  return 1;
}

void VideoSliderUI::PlaceNeedle() {
  curSlidervalue = LerpAngle(MinSliderValue, MaxSliderValue, AnimaSliderValue);
  if (SliderTra) {
    engine::Vec3 e = SliderTra->localEulerAngles();
    e.z = curSlidervalue;
    SliderTra->SetLocalEulerAngles(e);
  }
}

float VideoSliderUI::NeedleAngle() const {
  return SliderTra ? SliderTra->localEulerAngles().z : curSlidervalue;
}

void VideoSliderUI::Update() {
  if (!IsPlay) return;
  PlaceNeedle();
  const int32_t band = BandOf(NeedleAngle());
  if (band == curIndex) return;
  curIndex = band;
  if (OnNumChange) OnNumChange(NumOfBand(band));
  // Labels run opposite to the bands: with five bands, band 0 plays label 4.
  const int32_t mirrored = static_cast<int32_t>(SliderValues.size()) - 1 - band;
  if (mirrored >= 0 && mirrored < static_cast<int32_t>(textAnimaList.size()))
    if (engine::Animator* label = textAnimaList[static_cast<size_t>(mirrored)].Get())
      label->Play("Show", 0, 0);
}

}  // namespace game
