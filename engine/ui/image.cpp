/*
 * Builds the mesh of a sprite as a plain quad, a nine-part frame or a partial fill, and derives
 * the preferred size from the same sprite. OnPopulateMesh chooses the generator by type; the
 * generators append to the helper, so their indices start from its current vertex count. Sprite
 * changes mark layout as well as vertices, because the preferred size may change with them. The
 * geometry is in local units, with sprite pixels divided by pixelsPerUnit().
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Image::SetSprite(SpritePtr s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  SetAllDirty();
}

void Image::SetOverrideSprite(SpritePtr s) {
  if (s == overrideSprite_) return;
  overrideSprite_ = std::move(s);
  SetAllDirty();
}

// Relative to 100 pixels per unit: a sprite at 200 gives 2, so 64 pixels measure 32 units. No
// sprite, or a value of zero or less, gives 1, which keeps the divisions by it valid.
float Image::pixelsPerUnit() const {
  SpritePtr s = activeSprite();
  float ppu = s && s->pixelsPerUnit > 0 ? s->pixelsPerUnit / 100.0f : 1.0f;
  return ppu;
}

float Image::preferredWidth() const {
  SpritePtr s = activeSprite();
  if (!s) return 0;
  // Only the borders need room here, since the middle can stretch or vanish.
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (s->border.x + s->border.z) / pixelsPerUnit();
  return s->rect.width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  SpritePtr s = activeSprite();
  if (!s) return 0;
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (s->border.y + s->border.w) / pixelsPerUnit();
  return s->rect.height / pixelsPerUnit();
}

void Image::SetNativeSize() {
  SpritePtr s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  float ppu = pixelsPerUnit();
  // The anchors are brought together first, so the size delta is the whole size and not an
  // addition to an anchored span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({s->rect.width / ppu, s->rect.height / ppu});
  SetAllDirty();
}

Rect Image::DrawingRect() const {
  Rect r = GetPixelAdjustedRect();
  SpritePtr s = activeSprite();
  if (!preserveAspect_ || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.height <= 0)
    return r;
  // Fit the sprite's aspect inside the rectangle, keeping the pivot where it is.
  float spriteRatio = s->rect.width / s->rect.height;
  float rectRatio = r.width / r.height;
  Vec2 pivot = rectTransform() ? rectTransform()->pivot() : Vec2{0.5f, 0.5f};
  // The side with room to spare shrinks and the pivot decides how the gap is split. A square
  // sprite in a 200 by 100 rectangle gets width 100, moved right by 50 with pivot 0.5.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  SpritePtr s = activeSprite();
  Color32 c = Color32::FromColor(color_);
  Vec4 uv = s ? s->uv() : Vec4{0, 0, 1, 1};
  Rect r = DrawingRect();
  switch (type_) {
    case Type::Simple:
      GenerateSimple(vh, r, uv, c);
      break;
    case Type::Sliced:
    case Type::Tiled:
      // A bordered sprite fills the whole rectangle and ignores preserveAspect; without borders
      // there is nothing to slice, so the plain quad is used.
      if (s && s->HasBorder())
        GenerateSliced(vh, GetPixelAdjustedRect(), c);
      else
        GenerateSimple(vh, r, uv, c);
      break;
    case Type::Filled:
      GenerateFilled(vh, r, uv, c);
      break;
  }
}

void Image::GenerateSimple(VertexHelper& vh, Rect r, Vec4 uv, Color32 c) const {
  int32_t i = vh.currentVertCount();
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.x, uv.y, 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uv.x, uv.w, 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uv.z, uv.w, 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.z, uv.y, 0, 0});
  vh.AddTriangle(i, i + 1, i + 2);
  vh.AddTriangle(i + 2, i + 3, i);
}

// Cuts the rectangle and the texture at the borders into three strips each way and pairs them by
// index. Corners keep their size while the borders fit, and the strips between them stretch.
void Image::GenerateSliced(VertexHelper& vh, Rect r, Color32 c) const {
  SpritePtr s = activeSprite();
  float ppu = pixelsPerUnit();
  const Vec4 b{s->border.x / ppu, s->border.y / ppu, s->border.z / ppu, s->border.w / ppu};
  // The four edges along one side. Borders that do not fit shrink together, in proportion,
  // and then meet on one line with no middle part: no gap and no overlap between them.
  auto edges = [](float lo, float hi, float first, float last, float* out) {
    const float size = hi - lo, both = first + last;
    out[0] = lo;
    out[3] = hi;
    if (both > size && both > 0) {
      // Borders 40 and 80 in a size of 60 meet at 60 * 40 / 120 = 20.
      out[1] = out[2] = lo + size * (first / both);
    } else {
      out[1] = lo + first;
      out[2] = hi - last;
    }
  };
  Vec4 outer = s->uv();
  float tw = static_cast<float>(std::max(1, s->textureWidth()));
  float th = static_cast<float>(std::max(1, s->textureHeight()));
  if (!s->texture) tw = s->rect.width, th = s->rect.height;
  // Texture borders are in sprite pixels over the texture size, without the unit scale used for
  // the geometry: 16 pixels of a 256-wide texture move the edge by 0.0625.
  Vec4 inner{outer.x + s->border.x / std::max(1.0f, tw), outer.y + s->border.y / std::max(1.0f, th),
             outer.z - s->border.z / std::max(1.0f, tw),
             outer.w - s->border.w / std::max(1.0f, th)};
  float xs[4], ys[4];
  edges(r.xMin(), r.xMax(), b.x, b.z, xs);
  edges(r.yMin(), r.yMax(), b.y, b.w, ys);
  float us[4] = {outer.x, inner.x, inner.z, outer.z};
  float vs[4] = {outer.y, inner.y, inner.w, outer.w};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter_ && x == 1 && y == 1) continue;
      // Strips without area are dropped, such as a missing border or the middle when the borders
      // meet.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      int32_t i = vh.currentVertCount();
      vh.AddVert({xs[x], ys[y], 0}, c, {us[x], vs[y], 0, 0});
      vh.AddVert({xs[x], ys[y + 1], 0}, c, {us[x], vs[y + 1], 0, 0});
      vh.AddVert({xs[x + 1], ys[y + 1], 0}, c, {us[x + 1], vs[y + 1], 0, 0});
      vh.AddVert({xs[x + 1], ys[y], 0}, c, {us[x + 1], vs[y], 0, 0});
      vh.AddTriangle(i, i + 1, i + 2);
      vh.AddTriangle(i + 2, i + 3, i);
    }
}

namespace {

// Where a ray from c at angle a (degrees) leaves the rectangle.
Vec2 Exit(Rect r, Vec2 c, float a) {
  float dx = std::cos(a * kDeg2Rad), dy = std::sin(a * kDeg2Rad);
  float t = 1e30f;
  // Only the walls the ray heads towards are tried, and the nearest one wins. The small threshold
  // avoids dividing by almost zero when the ray runs parallel to a wall.
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void Image::GenerateFilled(VertexHelper& vh, Rect r, Vec4 uv, Color32 c) const {
  float amount = Clamp01(fillAmount_);
  if (amount <= 0.001f) return;
  // Maps a point by its place in the full rectangle, so a partial fill uncovers the picture
  // without squeezing it.
  auto uvAt = [&](Vec2 p) {
    float u = r.width > 0 ? (p.x - r.x) / r.width : 0;
    float v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return Vec4{Lerp(uv.x, uv.z, u), Lerp(uv.y, uv.w, v), 0, 0};
  };
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    Rect f = r;
    if (fillMethod_ == FillMethod::Horizontal) {
      f.width = r.width * amount;
      // Origin 1 fills from the far side: a quarter of width 200 is 50 wide and starts at 150 from
      // the left.
      if (fillOrigin_ == 1) f.x = r.xMax() - f.width;
    } else {
      f.height = r.height * amount;
      if (fillOrigin_ == 1) f.y = r.yMax() - f.height;
    }
    Vec4 a = uvAt(f.min()), b = uvAt(f.max());
    GenerateSimple(vh, f, {a.x, a.y, b.x, b.y}, c);
    return;
  }
  // Radial: a fan from the centre point over the swept part of the rectangle.
  Vec2 center;
  float start = 0, span = 360;
  // Keeps the index inside the four-entry tables below, whatever value is stored.
  int32_t o = fillOrigin_ & 3;
  if (fillMethod_ == FillMethod::Radial90) {
    Vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    float low[4] = {0, 270, 180, 90};  // the quadrant each corner looks into
    center = corners[o];
    span = 90;
    // A clockwise sweep runs towards smaller angles, so it has to start at the upper end of the
    // quadrant.
    start = fillClockwise_ ? low[o] + 90 : low[o];
  } else if (fillMethod_ == FillMethod::Radial180) {
    Vec2 mids[4] = {{r.center().x, r.yMin()},
                    {r.xMin(), r.center().y},
                    {r.center().x, r.yMax()},
                    {r.xMax(), r.center().y}};
    float low[4] = {0, 270, 180, 90};
    center = mids[o];
    span = 180;
    start = fillClockwise_ ? low[o] + 180 : low[o];
  } else {
    // Starting directions in degrees towards the yMin, xMax, yMax and xMin sides.
    float dirs[4] = {270, 0, 90, 180};
    center = r.center();
    start = dirs[o];
  }
  float sweep = span * amount * (fillClockwise_ ? -1.0f : 1.0f);
  // Outline points, each with the degrees turned from the start, counted positive in either
  // direction.
  std::vector<std::pair<float, Vec2>> rim;
  rim.push_back({0, Exit(r, center, start)});
  Vec2 cs[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
  for (Vec2 k : cs) {
    Vec2 d = k - center;
    // A corner that is the centre itself, as in Radial90, has no direction.
    if (d.Length() < 1e-4f) continue;
    float ang = std::atan2(d.y, d.x) * kRad2Deg;
    // Measured in the sweep's own direction and wrapped into 0..360. Clockwise from 270, a corner
    // at -135 gives 405, wrapped to 45.
    float rel = fillClockwise_ ? start - ang : ang - start;
    rel = std::fmod(rel, 360.0f);
    if (rel < 0) rel += 360;
    // Corners strictly inside the sweep are needed, or the fan would cut straight across them. The
    // margin drops those on the end rays, which would add slivers without area.
    if (rel > 1e-3f && rel < std::fabs(sweep) - 1e-3f) rim.push_back({rel, k});
  }
  // The corners were tested in table order, not sweep order. The start point stays first, and the
  // end point is added only after sorting.
  std::sort(rim.begin() + 1, rim.end(), [](auto& a, auto& b) { return a.first < b.first; });
  rim.push_back({std::fabs(sweep), Exit(r, center, start + sweep)});
  int32_t ci = vh.currentVertCount();
  vh.AddVert({center.x, center.y, 0}, c, uvAt(center));
  for (auto& [rel, p] : rim) vh.AddVert({p.x, p.y, 0}, c, uvAt(p));
  // Neighbouring outline points form a triangle with the centre, so n points give n - 1 triangles.
  for (size_t i = 0; i + 1 < rim.size(); ++i)
    vh.AddTriangle(ci, ci + 1 + static_cast<int32_t>(i), ci + 2 + static_cast<int32_t>(i));
}

}  // namespace engine
