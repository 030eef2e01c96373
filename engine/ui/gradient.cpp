/*
 * Evaluates a gradient by blending between the two keys around a time. Color and alpha have
 * separate key lists, so both go through the same template and the alpha result overwrites the
 * color's own. Keys may be stored unsorted, as sorting is done on copies.
 */
#include "engine/ui/gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Key, class Value, class Get>
Value Blend(std::vector<Key> keys, float t, Value none, Get get) {
  if (keys.empty()) return none;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  if (!(t > keys.front().time)) return get(keys.front());
  // Stops at the first key at or after t: keys at 0.2 and 0.6 with t = 0.3 give f = 0.25. At a
  // time shared by two keys, the earlier in the list wins.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
    return Value::Lerp(get(keys[i - 1]), get(keys[i]), f);
  }
  return get(keys.back());
}

struct Scalar {
  float v;
  static Scalar Lerp(Scalar a, Scalar b, float t) { return {a.v + (b.v - a.v) * t}; }
};

}  // namespace

Color Gradient::Evaluate(float time) const {
  const float t = std::isnan(time) ? 0.0f : Clamp01(time);
  Color c = Blend(colorKeys, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
  c.a = Blend(alphaKeys, t, Scalar{1}, [](const GradientAlphaKey& k) { return Scalar{k.alpha}; }).v;
  return c;
}

std::vector<GradientColorKey> Gradient::SortedColorKeys() const {
  std::vector<GradientColorKey> keys = colorKeys;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return keys;
}

}  // namespace engine
