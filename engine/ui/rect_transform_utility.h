#pragma once
// Conversions between screen points, world points and interface rectangles. A null camera
// means an overlay canvas, where world units are screen pixels.

#include "engine/core/math.h"

namespace engine {

class Canvas;
class IScreenCamera;
class RectTransform;
class Transform;

class RectTransformUtility {
 public:
  // The screen point on the rectangle's plane; false when the plane is edge-on.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                 const IScreenCamera* cam, Vec3& world);
  // The screen point in the rectangle's local space (relative to its pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                 const IScreenCamera* cam, Vec2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen,
                                           const IScreenCamera* cam);
  static Vec2 WorldToScreenPoint(const IScreenCamera* cam, Vec3 world);

  // Snaps a point in an element's local space to whole screen pixels (pixel-perfect
  // screen-space canvases only; otherwise the point is returned as it is).
  static Vec2 PixelAdjustPoint(Vec2 point, const Transform* element, const Canvas* canvas);
  static Rect PixelAdjustRect(const RectTransform* rect, const Canvas* canvas);
};

}  // namespace engine
