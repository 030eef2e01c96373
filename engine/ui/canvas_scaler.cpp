/*
 * Derives the canvas scale from screen and reference sizes, with lower bounds of 1 keeping the
 * divisions valid.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  screen.x = std::max(1.0f, screen.x);
  screen.y = std::max(1.0f, screen.y);
  float s = 1;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) {
    s = scaleFactor;
  } else {
    float rx = screen.x / std::max(1.0f, referenceResolution.x);
    float ry = screen.y / std::max(1.0f, referenceResolution.y);
    switch (screenMatchMode) {
      case ScreenMatchMode::Expand:
        s = std::min(rx, ry);
        break;
      case ScreenMatchMode::Shrink:
        s = std::max(rx, ry);
        break;
      case ScreenMatchMode::MatchWidthOrHeight: {
        float m = Clamp01(matchWidthOrHeight);
        // Blending logarithms treats doubling and halving evenly: ratios 2 and 0.5 at 0.5 give 1,
        // where a plain average gives 1.25.
        s = std::pow(2.0f, Lerp(std::log2(rx), std::log2(ry), m));
        break;
      }
    }
  }
  // NaN, infinite, negative or near-zero results fall back to 1.
  return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

Vec2 CanvasScaler::CanvasSizeFor(Vec2 screen) const {
  float s = ScaleFor(screen);
  return {std::max(1.0f, screen.x) / s, std::max(1.0f, screen.y) / s};
}

}  // namespace engine
