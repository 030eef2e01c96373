#pragma once
// Scales a root canvas to the screen. The game's default keeps the 1080 x 1920 reference
// whole on screen: screens narrower than 9:16 match the width, the others the height.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  // MatchWidthOrHeight only: 0 matches the width, 1 the height, between blends in log space.
  float matchWidthOrHeight = 0;
  // ConstantPixelSize only.
  float scaleFactor = 1;
  float referencePixelsPerUnit = 100;

  // The canvas scale for a screen of this many pixels (never 0 or negative).
  float ScaleFor(Vec2 screenPixels) const;
  // The canvas size in interface units for that screen.
  Vec2 CanvasSizeFor(Vec2 screenPixels) const;

  template <class V>
  void Fields(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
    v("referencePixelsPerUnit", referencePixelsPerUnit);
  }
};

}  // namespace engine
