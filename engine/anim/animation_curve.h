#pragma once
// A float curve of keyframes with tangents, evaluated by cubic Hermite interpolation.
// Used to ease tweens by hand-made curves and to drive fields from animation clips.

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key; an infinite slope holds the value (a step)
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: slow in, slow out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Before the first key it holds the first value, after the last the last value; an empty
  // curve answers 0.
  float Evaluate(float time) const;

  // Inserts a key in time order; a key at an existing time replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }
  // Time of the last key (0 when empty).
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
