#pragma once
// A sprite: a rectangle of a texture with a pivot, a nine-slice border and a scale from
// pixels to world units. Sprites are shared assets: renderers and images hold them by
// shared pointer, and two holders of the same sprite compare equal by pointer.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/world/bounds.h"
#include "engine/world/texture2d.h"

namespace engine {

class Sprite {
 public:
  // A sprite over the whole texture (or over rect when given), pivot in the centre.
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture);
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture2D> texture,
                                        Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, Vec4 border = {});

  // Pixel size of the sprite's rectangle.
  float width() const { return rect.width; }
  float height() const { return rect.height; }
  // Name and pixel size of the texture it cuts from (empty and 0 without a texture).
  std::string textureName() const { return texture ? texture->name : std::string(); }
  int32_t textureWidth() const { return texture ? texture->width : 0; }
  int32_t textureHeight() const { return texture ? texture->height : 0; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vec2 pivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
  // Local bounds in world units around the pivot (z extent 0).
  Bounds bounds() const;
  // Texture coordinates of the rectangle (xMin, yMin, xMax, yMax) in 0..1; the unit square
  // without a texture.
  Vec4 uv() const;
  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;               // in texture pixels, origin bottom left
  Vec2 pivot{0.5f, 0.5f};  // normalized within rect
  Vec4 border{};           // left, bottom, right, top, in pixels
  float pixelsPerUnit = 100.0f;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
