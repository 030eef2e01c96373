#pragma once
// A named set of sprites packed from one or more textures; sprites are found by name.

#include <memory>
#include <string>
#include <vector>

#include "engine/world/sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string atlasName) : name(std::move(atlasName)) {}

  // The first sprite of that exact name, or none.
  SpritePtr GetSprite(const std::string& spriteName) const;
  bool CanBindTo(const SpritePtr& sprite) const;
  size_t spriteCount() const { return sprites_.size(); }
  const std::vector<SpritePtr>& GetSprites() const { return sprites_; }

  // Filling (the content loader); null sprites are ignored.
  void Add(SpritePtr sprite);
  void Clear() { sprites_.clear(); }

  std::string name;

 private:
  std::vector<SpritePtr> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace engine
