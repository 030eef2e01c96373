/*
 * Converts between screen points, world points and an element's local space, and snaps local
 * points to pixels. The hit test is a chain: a screen point becomes a line, the line meets the
 * rectangle's plane, and that world point is taken into local space and compared with the
 * rectangle. A failure at any step reaches the caller as false, with the output not filled in.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_camera.h"

namespace engine {

namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 ScreenToWorld(const IScreenCamera* cam, Vec3 s) {
  return cam ? cam->ScreenToWorldPoint(s) : s;
}
}  // namespace

// Draws a line through the screen point at depths 0 and 1 and solves for the plane through the
// pivot. With those points at z -10 and -9 and the plane at z 0, t is 10. t is not limited, so the
// plane may lie on either side of them.
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vec2 screen, const IScreenCamera* cam,
                                                              Vec3& world) {
  if (!rect) return false;
  Vec3 a = ScreenToWorld(cam, {screen.x, screen.y, 0});
  Vec3 b = ScreenToWorld(cam, {screen.x, screen.y, 1});
  Mat4 m = rect->LocalToWorldMatrix();
  Vec3 n = m.MultiplyVector({0, 0, 1});
  Vec3 p0 = m.MultiplyPoint({0, 0, 0});
  float denom = Dot(b - a, n);
  // The line runs parallel to the plane, and the division below would blow up.
  if (std::fabs(denom) < 1e-12f) return false;
  float t = Dot(p0 - a, n) / denom;
  world = a + (b - a) * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vec2 screen, const IScreenCamera* cam,
                                                              Vec2& local) {
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, w)) return false;
  Vec3 l = rect->InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen,
                                                        const IScreenCamera* cam) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
  return rect->rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const IScreenCamera* cam, Vec3 world) {
  if (!cam) return {world.x, world.y};
  Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vec2 RectTransformUtility::PixelAdjustPoint(Vec2 point, const Transform* element,
                                            const Canvas* canvas) {
  if (!element || !canvas) return point;
  // Render mode, pixel snapping and camera come from the root canvas, not from the nested one
  // passed in.
  const Canvas* root = canvas->rootCanvas();
  if (root->renderMode == Canvas::RenderMode::WorldSpace || !root->pixelPerfect ||
      root->scaleFactor() == 0)
    return point;
  const IScreenCamera* cam = root->eventCamera();
  Vec3 world = element->TransformPoint({point.x, point.y, 0});
  Vec3 s = cam ? cam->WorldToScreenPoint(world) : world;
  // Only x and y are rounded; the depth is kept so that the way back lands at the same distance.
  Vec3 snapped{std::round(s.x), std::round(s.y), s.z};
  Vec3 back = cam ? cam->ScreenToWorldPoint(snapped) : Vec3{snapped.x, snapped.y, world.z};
  Vec3 l = element->InverseTransformPoint(back);
  return {l.x, l.y};
}

// Each corner snaps by itself, so the size can change too: edges at 10.4 and 20.6 become 10 and
// 21.
Rect RectTransformUtility::PixelAdjustRect(const RectTransform* rect, const Canvas* canvas) {
  Rect r = rect->rect();
  Vec2 a = PixelAdjustPoint(r.min(), rect, canvas);
  Vec2 b = PixelAdjustPoint(r.max(), rect, canvas);
  return Rect::MinMax(a.x, a.y, b.x, b.y);
}

}  // namespace engine
