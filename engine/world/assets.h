#pragma once
// Shared assets by name: sprites, atlases, materials and textures. The content loader
// registers what it loads (built-in resources, bundles) and removes what it unloads; the
// game and the toolkit find them here. Every table is emptied by Runtime::Reset.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/material.h"
#include "engine/world/sprite.h"
#include "engine/world/sprite_atlas.h"
#include "engine/world/texture2d.h"

namespace engine {

template <class T>
class AssetTable {
 public:
  // Registering a name again replaces the earlier asset; a null asset is ignored.
  void Register(const std::string& name, std::shared_ptr<T> asset) {
    if (asset) items_[name] = std::move(asset);
  }
  void Register(std::shared_ptr<T> asset) {
    if (asset) Register(asset->name, asset);
  }
  std::shared_ptr<T> Find(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
  }
  bool Contains(const std::string& name) const { return items_.count(name) > 0; }
  bool Remove(const std::string& name) { return items_.erase(name) > 0; }
  void Clear() { items_.clear(); }
  // Drops the assets only this table still holds; how many went.
  size_t RemoveUnused() {
    return std::erase_if(items_, [](const auto& item) { return item.second.use_count() == 1; });
  }
  size_t Count() const { return items_.size(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : items_) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, std::shared_ptr<T>> items_;
};

class Assets {
 public:
  static AssetTable<Sprite>& Sprites();
  static AssetTable<SpriteAtlas>& Atlases();
  static AssetTable<Material>& Materials();
  static AssetTable<Texture2D>& Textures();
  static void ClearAll();
  // The engine-wide sweep: frees every asset nothing outside the tables references (sprites
  // first, so the pictures they held can go in the same call).
  static size_t UnloadUnusedAssets();

  // A sprite by its own name, else "Atlas/sprite" in that atlas, else the first registered
  // atlas (in name order) that holds it.
  static SpritePtr FindSprite(const std::string& name);
};

}  // namespace engine
