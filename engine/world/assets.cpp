/*
 * Keeps the shared asset tables in one object that is built on first use and reached through Get.
 * Building it also registers the reset hook, so a reset empties the tables but leaves the object,
 * and references to a table stay valid. Sprite lookup goes from the exact name to one atlas, then
 * to them all.
 */
#include "engine/world/assets.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

struct Tables {
  AssetTable<Sprite> sprites;
  AssetTable<SpriteAtlas> atlases;
  AssetTable<Material> materials;
  AssetTable<Texture2D> textures;
};

Tables& Get() {
  static Tables* tables = [] {
    auto* t = new Tables();
    Runtime::Get().AddResetHook([] { Assets::ClearAll(); });
    return t;
  }();
  return *tables;
}

}  // namespace

AssetTable<Sprite>& Assets::Sprites() { return Get().sprites; }
AssetTable<SpriteAtlas>& Assets::Atlases() { return Get().atlases; }
AssetTable<Material>& Assets::Materials() { return Get().materials; }
AssetTable<Texture2D>& Assets::Textures() { return Get().textures; }

void Assets::ClearAll() {
  Tables& t = Get();
  t.sprites.Clear();
  t.atlases.Clear();
  t.materials.Clear();
  t.textures.Clear();
}

size_t Assets::UnloadUnusedAssets() {
  Tables& t = Get();
  return t.sprites.RemoveUnused() + t.atlases.RemoveUnused() + t.materials.RemoveUnused() +
         t.textures.RemoveUnused();
}

// "Items/sword" is tried as a whole name first, then as "sword" in the atlas "Items". Only the
// first slash splits, so "a/b/c" asks atlas "a" for "b/c".
SpritePtr Assets::FindSprite(const std::string& name) {
  if (auto s = Sprites().Find(name)) return s;
  // "Atlas/sprite" names the atlas, so equal sprite names in two atlases stay apart.
  if (const size_t slash = name.find('/'); slash != std::string::npos) {
    if (auto atlas = Atlases().Find(name.substr(0, slash)))
      if (auto s = atlas->GetSprite(name.substr(slash + 1))) return s;
  }
  // Also reached when the named atlas lacks the sprite; the full name, slash included, is then
  // asked of each atlas.
  for (const auto& atlasName : Atlases().Names())
    if (auto s = Atlases().Find(atlasName)->GetSprite(name)) return s;
  return nullptr;
}

}  // namespace engine
