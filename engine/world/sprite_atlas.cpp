/*
 * Searches the sprites in the order they were added: GetSprite compares names, while CanBindTo
 * compares pointers, so another sprite of the same name does not bind.
 */
#include "engine/world/sprite_atlas.h"

#include <algorithm>

namespace engine {

SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
  for (const auto& s : sprites_)
    if (s->name == spriteName) return s;
  return nullptr;
}

bool SpriteAtlas::CanBindTo(const SpritePtr& sprite) const {
  return sprite && std::find(sprites_.begin(), sprites_.end(), sprite) != sprites_.end();
}

void SpriteAtlas::Add(SpritePtr sprite) {
  if (sprite) sprites_.push_back(std::move(sprite));
}

}  // namespace engine
