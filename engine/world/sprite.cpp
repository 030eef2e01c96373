/*
 * Builds sprites from a texture rectangle and works out their local box and texture coordinates.
 * The short Create measures the whole texture and hands over to the full one.
 */
#include "engine/world/sprite.h"

#include <utility>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture) {
  Rect r(0, 0, texture ? static_cast<float>(texture->width) : 0.0f,
         texture ? static_cast<float>(texture->height) : 0.0f);
  return Create(std::move(name), std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture2D> texture,
                                       Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // A zero or negative scale would put the sprite at infinity; content can hold anything.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->border = border;
  return s;
}

Bounds Sprite::bounds() const {
  // Checked again because the field is public and can be changed after Create.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  Vec2 size{rect.width / ppu, rect.height / ppu};
  // A 200 by 100 pixel rectangle at 100 pixels per unit with a centred pivot is 2 by 1 units, from
  // (-1, -0.5) to (1, 0.5).
  Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  return Bounds::MinMax(Vec3(lo.x, lo.y, 0), Vec3(lo.x + size.x, lo.y + size.y, 0));
}

Vec4 Sprite::uv() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.xMin() / w, rect.yMin() / h, rect.xMax() / w, rect.yMax() / h};
}

}  // namespace engine
