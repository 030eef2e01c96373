#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each blended linearly between its
// neighbours and held flat before the first and after the last. No colour keys read as white,
// no alpha keys as opaque.

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

class Gradient {
 public:
  Color Evaluate(float time) const;
  // The colour keys by time (the order they blend in).
  std::vector<GradientColorKey> SortedColorKeys() const;

  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  template <class V>
  void Fields(V& v) {
    v("colorKeys", colorKeys);
    v("alphaKeys", alphaKeys);
  }
};

}  // namespace engine
