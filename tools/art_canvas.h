#pragma once
// The art tool's drawing surface: an RGBA picture (top row first, straight alpha) with
// anti-aliased shapes from signed distances, gradients, and PNG/JPEG output through stb.
// Every shape takes a paint: a function from a pixel centre to a colour, so gradients and
// patterns share one code path.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools::art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
};
// "#RRGGBB" or "#RRGGBBAA"; opaque black for anything else.
Rgba Hex(const std::string& text);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float factor);  // factor above 1 lightens towards white
Rgba WithAlpha(Rgba c, float a);

using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
// From `top` at y0 to `bottom` at y1 (pixels, y down).
Paint Vertical(Rgba top, Rgba bottom, float y0, float y1);

// A small seeded generator (splitmix64): the same seed draws the same picture everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int32_t Pick(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int32_t width, int32_t height, Rgba fill = {0, 0, 0, 0});

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Rgba At(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, Rgba c);
  // Composites c over the pixel with this coverage (0..1).
  void Blend(int32_t x, int32_t y, Rgba c, float coverage);

  // Shapes; coordinates in pixels, y down. Radius is clamped to half the smaller side.
  void RoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
  // The ring between the rounded rectangle and its inset by `thickness`.
  void RoundRectOutline(float x, float y, float w, float h, float radius, float thickness,
                        const Paint& paint);
  void Circle(float cx, float cy, float radius, const Paint& paint);
  // A closed polygon (even-odd fill).
  void Polygon(const std::vector<float>& xy, const Paint& paint);
  // A thick line with round ends.
  void Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint);
  // Another picture drawn over this one at (x, y), scaled to w by h (area average).
  void Draw(const Canvas& other, float x, float y, float w, float h, float alpha = 1);

  // Area-averaged copy at another size.
  Canvas Resized(int32_t width, int32_t height) const;
  // Straight RGBA bytes, top row first.
  std::vector<uint8_t> Bytes() const;
  bool WritePng(const std::string& path) const;
  bool WriteJpg(const std::string& path, int32_t quality) const;

 private:
  // Runs fn(x, y, coverage) over the box, with coverage from a signed distance (negative
  // inside) sampled at the pixel centre.
  void Fill(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sd,
            const Paint& paint);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace tools::art
