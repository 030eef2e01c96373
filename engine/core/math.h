/*
 * Plain value types plus a few scalar helpers. The vector, colour and rectangle types compare
 * component by component and exactly, so values that differ only by rounding are unequal. Defaults
 * differ by type: vectors and rectangles start at zero, colours at opaque white, and a Mat4 at all
 * zeros rather than identity. Constructors store what they are given without checking ranges.
 */
#pragma once
// Small vector, colour and matrix types shared by the whole engine.

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Dividing by zero is not caught: the components become infinite or NaN.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // The factor is not clamped, so values outside 0..1 extrapolate: from 0 to 10 with t = 1.5 a
  // component gives 15.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Multiplies component by component; this is not a dot product.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Conversion works implicitly both ways. Going to Vec2 drops z, so a Vec3 sent through a Vec2
  // comes back with z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr operator Vec2() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Alpha is blended like the other channels, without premultiplying, and t is not clamped, unlike
  // in Color32::Lerp.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

// RGBA in 8-bit channels (mesh vertex colours).
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, times 255, rounded.
  static Color32 FromColor(Color c) {
    auto ch = [](float v) {
      // Clamping first keeps the result within a byte. 0.5 becomes 127.5, which lround takes away
      // from zero to 128.
      return static_cast<uint8_t>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
  }
  // Passing the result to FromColor gives the same bytes back, since rounding there absorbs the
  // float error.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // The factor is clamped to 0..1; channels are truncated, as a byte cast does.
  static Color32 Lerp(Color32 x, Color32 y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    auto ch = [t](uint8_t p, uint8_t q) {
      // Working in float lets a channel fall as well as rise: from 255 to 0 with t = 0.5 it
      // reaches 127.5 and is stored as 127.
      return static_cast<uint8_t>(static_cast<float>(p) + (static_cast<float>(q) - p) * t);
    };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
  }
  constexpr bool operator==(const Color32&) const = default;
};

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // Corners are turned into a size: MinMax(2, 3, 10, 7) stores x = 2, y = 3, width = 8, height =
  // 4. The arguments are not sorted, so swapped corners give a negative size.
  static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // Edges included.
  constexpr bool Contains(Vec2 p) const {
    // Rectangles that share an edge both contain the points on it, and a rectangle of zero size
    // still contains its own corner.
    return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Column-vector 4x4 matrix: m[col][row].
struct Mat4 {
  // Zeroed, so code that fills only some cells must start from Identity().
  std::array<std::array<float, 4>, 4> m{};

  static Mat4 Identity();
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  // Euler angles in degrees, applied z first, then x, then y.
  static Mat4 Rotate(Vec3 eulerDegrees);
  // Scales first, then rotates, then translates, so t is affected by neither the scale nor the
  // rotation.
  static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
  // a * b applies b first, then a.
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  // The inverse, or identity when the matrix is singular.
  Mat4 Inverse() const;
};

constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Approximately(float a, float b) {
  // The tolerance is 1e-6 for values up to 1 in size and grows with larger ones: near 1000 it is
  // about 0.001, so 1000 and 1000.0005 count as equal.
  return std::fabs(a - b) < 1e-6f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

}  // namespace engine
