/*
 * Rasterises shapes into float RGBA pixels and exports them through stb. Each shape method
 * describes itself as a signed distance function plus a bounding box and hands both to Fill, which
 * turns distance into edge coverage, asks the paint for a colour and passes the result to Blend.
 * Draw takes the same last step for whole pictures, once they are at the target size. Pixels
 * change at once, so the order of calls is the stacking order.
 */
#include "tools/art_canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace tools::art {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<float>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<float>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<float>(c - 'A' + 10);
  return -1;
}

// Projects the point onto the segment and clamps to its ends. For (5, 3) against (0, 0)-(4, 0), t
// is 20/16, clamped to 1, so the distance is taken to the end (4, 0): about 3.16.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  // A zero-length segment would divide by zero, so it counts as its start point.
  const float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Negative inside. Symmetry folds the point into one corner of a box shrunk by r, and the final -
// r grows it back with round corners. For a 20 by 10 box at the origin with r = 2, (23, 5) gives 5
// + 0 - 2 = 3 and the centre gives 0 - 3 - 2 = -5.
float RoundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
  const float cx = x + w / 2, cy = y + h / 2;
  const float qx = std::fabs(px - cx) - (w / 2 - r);
  const float qy = std::fabs(py - cy) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

Rgba Hex(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return {0, 0, 0, 1};
  float v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const float hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return {0, 0, 0, 1};
    v[i / 2] = hi * 16 + lo;
  }
  return {v[0] / 255, v[1] / 255, v[2] / 255, v[3] / 255};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Up to 1 the channels are multiplied; above 1 the excess is the share of white, so 1.35 mixes in
// 35% and 2 or more gives pure white. Alpha is kept in both branches.
Rgba Shade(Rgba c, float factor) {
  if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  return Mix(c, {1, 1, 1, c.a}, Clamp01(factor - 1));
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}

// y0 and y1 must differ, as their difference is the divisor. Rows outside the range take the
// nearer end colour.
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}

Canvas::Canvas(int32_t width, int32_t height, Rgba fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

Rgba Canvas::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::Set(int32_t x, int32_t y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Source-over for straight alpha: colours are weighted by their alphas and divided by the
// resulting one. Half-covered red on an empty pixel stays pure red at alpha 0.5; half-covered
// white on opaque black gives 0.5 grey at alpha 1.
void Canvas::Blend(int32_t x, int32_t y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  const float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::Fill(float x0, float y0, float x1, float y1,
                  const std::function<float(float, float)>& sd, const Paint& paint) {
  // One extra pixel on each side keeps the soft edge from being cut off, and the clamp to the
  // canvas lets shapes hang over its edges.
  const int32_t ix0 = std::max(0, static_cast<int32_t>(std::floor(x0 - 1)));
  const int32_t iy0 = std::max(0, static_cast<int32_t>(std::floor(y0 - 1)));
  const int32_t ix1 = std::min(width_ - 1, static_cast<int32_t>(std::ceil(x1 + 1)));
  const int32_t iy1 = std::min(height_ - 1, static_cast<int32_t>(std::ceil(y1 + 1)));
  for (int32_t y = iy0; y <= iy1; ++y)
    for (int32_t x = ix0; x <= ix1; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The edge is a one-pixel ramp: distance -0.5 or less covers fully, 0 covers half, 0.5 or
      // more covers nothing.
      const float coverage = Clamp01(0.5f - sd(px, py));
      if (coverage > 0) Blend(x, y, paint(px, py), coverage);
    }
}

void Canvas::RoundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  Fill(
      x, y, x + w, y + h,
      [=](float px, float py) { return RoundRectDistance(px, py, x, y, w, h, r); }, paint);
}

void Canvas::RoundRectOutline(float x, float y, float w, float h, float radius, float thickness,
                              const Paint& paint) {
  const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  const float ri = std::max(0.0f, r - thickness);
  const float t = thickness;
  Fill(
      x, y, x + w, y + h,
      [=](float px, float py) {
        const float outer = RoundRectDistance(px, py, x, y, w, h, r);
        const float inner = RoundRectDistance(px, py, x + t, y + t, w - 2 * t, h - 2 * t, ri);
        // Inside the outer shape and outside the inner one: the larger of the two distances is
        // negative just in the ring.
        return std::max(outer, -inner);
      },
      paint);
}

void Canvas::Circle(float cx, float cy, float radius, const Paint& paint) {
  Fill(
      cx - radius, cy - radius, cx + radius, cy + radius,
      [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, paint);
}

void Canvas::Polygon(const std::vector<float>& xy, const Paint& paint) {
  if (xy.size() < 6) return;
  float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  const size_t n = xy.size() / 2;
  Fill(
      x0, y0, x1, y1,
      [&](float px, float py) {
        float d = 1e9f;
        bool inside = false;
        // The nearest edge gives the size of the distance, and the parity of edges crossed by a
        // ray to the right gives its sign.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          const float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
          d = std::min(d, SegmentDistance(px, py, ax, ay, bx, by));
          // Edges with both ends on the same side of the row fail the first test, so by - ay is
          // never zero in the division.
          if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax)
            inside = !inside;
        }
        return inside ? -d : d;
      },
      paint);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint) {
  const float h = thickness / 2;
  Fill(
      std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h,
      [=](float px, float py) { return SegmentDistance(px, py, x0, y0, x1, y1) - h; }, paint);
}

void Canvas::Draw(const Canvas& other, float x, float y, float w, float h, float alpha) {
  const int32_t tw = std::max(1, static_cast<int32_t>(std::lround(w)));
  const int32_t th = std::max(1, static_cast<int32_t>(std::lround(h)));
  // A copy even at equal size, so a canvas can be drawn onto itself.
  const Canvas scaled = (tw == other.width_ && th == other.height_) ? other : other.Resized(tw, th);
  const int32_t ox = static_cast<int32_t>(std::lround(x)),
                oy = static_cast<int32_t>(std::lround(y));
  for (int32_t j = 0; j < th; ++j)
    for (int32_t i = 0; i < tw; ++i) Blend(ox + i, oy + j, scaled.At(i, j), alpha);
}

Canvas Canvas::Resized(int32_t width, int32_t height) const {
  Canvas out(width, height);
  if (width_ == 0 || height_ == 0) return out;
  // Premultiplied, so that transparent pixels do not bleed their colour into the edges.
  std::vector<float> src(pixels_.size() * 4), dst(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    src[i * 4] = p.r * p.a;
    src[i * 4 + 1] = p.g * p.a;
    src[i * 4 + 2] = p.b * p.a;
    src[i * 4 + 3] = p.a;
  }
  stbir_resize_float(src.data(), width_, height_, 0, dst.data(), width, height, 0, 4);
  // Dividing by alpha undoes the premultiplication. Values outside 0..1 are clamped, and fully
  // transparent pixels become black instead of dividing by zero.
  for (size_t i = 0; i < out.pixels_.size(); ++i) {
    const float a = Clamp01(dst[i * 4 + 3]);
    Rgba& p = out.pixels_[i];
    p.a = a;
    p.r = a > 0 ? Clamp01(dst[i * 4] / a) : 0;
    p.g = a > 0 ? Clamp01(dst[i * 4 + 1] / a) : 0;
    p.b = a > 0 ? Clamp01(dst[i * 4 + 2] / a) : 0;
  }
  return out;
}

std::vector<uint8_t> Canvas::Bytes() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    out[i * 4] = byte(pixels_[i].r);
    out[i * 4 + 1] = byte(pixels_[i].g);
    out[i * 4 + 2] = byte(pixels_[i].b);
    out[i * 4 + 3] = byte(pixels_[i].a);
  }
  return out;
}

bool Canvas::WritePng(const std::string& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

// JPEG has no alpha, so it is dropped without blending onto a background; an untouched pixel of a
// default canvas comes out black.
bool Canvas::WriteJpg(const std::string& path, int32_t quality) const {
  std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
  const std::vector<uint8_t> bytes = Bytes();
  for (size_t i = 0; i < pixels_.size(); ++i)
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = bytes[i * 4 + k];
  return stbi_write_jpg(path.c_str(), width_, height_, 3, rgb.data(), quality) != 0;
}

}  // namespace tools::art
