#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 at 0 and 1 at 1 for every ease;
// Back and Elastic overshoot in between).

#include <cstdint>
#include <string>

namespace engine {

enum class Ease : int32_t {
  Linear = 0,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The overshoot of the Back eases when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased value of t (clamped to 0..1). `overshoot` only affects the Back eases.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutQuad" and so on; false when the name is unknown (content data names eases).
bool ParseEase(const std::string& name, Ease* out);
const char* EaseName(Ease ease);

}  // namespace engine
