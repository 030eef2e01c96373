/*
 * Works out, for both mask types, whether a screen point may hit what lies below and which world
 * rectangle drawing is cut to. The hit test brings the point into local space, so it follows
 * rotation; the clip goes the other way, from local corners to upright world bounds. A mask that
 * is not active and enabled blocks no hits and reports no clip.
 */
#include "engine/ui/mask.h"

#include <algorithm>

#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {
// The bounds stay axis-aligned: a 100 by 100 square turned by 45 degrees comes back about 141 wide
// and high.
Rect WorldBounds(const RectTransform* rt, Rect local) {
  Mat4 m = rt->LocalToWorldMatrix();
  Vec3 c[4] = {m.MultiplyPoint({local.xMin(), local.yMin(), 0}),
               m.MultiplyPoint({local.xMin(), local.yMax(), 0}),
               m.MultiplyPoint({local.xMax(), local.yMax(), 0}),
               m.MultiplyPoint({local.xMax(), local.yMin(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}
}  // namespace

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Mask::IsRaycastLocationValid(Vec2 sp, const IScreenCamera* cam) const {
  if (!isActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, cam);
}

bool Mask::ClipWorldRect(Rect& out) const {
  auto* rt = rectTransform();
  // On false, out keeps the caller's value.
  if (!rt || !isActiveAndEnabled()) return false;
  out = WorldBounds(rt, rt->rect());
  return true;
}

RectTransform* RectMask2D::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

Rect RectMask2D::canvasRect() const {
  auto* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  float x0 = r.xMin() + padding.x, y0 = r.yMin() + padding.y;
  float x1 = r.xMax() - padding.z, y1 = r.yMax() - padding.w;
  // Padding wider than the rectangle collapses it instead of inverting it: 0 to 100 with insets of
  // 70 and 60 gives 70 and 40, so both edges end at 70.
  return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool RectMask2D::IsRaycastLocationValid(Vec2 sp, const IScreenCamera* cam) const {
  if (!isActiveAndEnabled()) return true;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), sp, cam, local))
    return false;
  return canvasRect().Contains(local);
}

bool RectMask2D::ClipWorldRect(Rect& out) const {
  auto* rt = rectTransform();
  if (!rt || !isActiveAndEnabled()) return false;
  out = WorldBounds(rt, canvasRect());
  return true;
}

}  // namespace engine
