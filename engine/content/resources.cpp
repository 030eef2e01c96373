/*
 * Turns a resource path into a typed asset. Load looks in a cache keyed by the path text, then
 * tries one extension after another, and the first file that exists decides the result; LoadFile
 * picks the parser by that extension. Only successful loads are cached, so a failed path is read
 * again on the next call.
 */
#include "engine/content/resources.h"

#include <map>

#include "engine/anim/animator_controller.h"
#include "engine/content/material_asset.h"
#include "engine/content/object_template.h"
#include "engine/content/picture.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/world/assets.h"

namespace engine {
namespace {

// The hook is added once, on first use. It calls Cache() itself, so it must not run until the
// initialiser of hooked has finished.
std::map<std::string, LoadedAsset>& Cache() {
  static std::map<std::string, LoadedAsset> cache;
  static bool hooked = [] {
    Runtime::Get().AddResetHook([] { Cache().clear(); });
    return true;
  }();
  (void)hooked;
  return cache;
}

// Gives an empty asset on failure. The type id must match the pointer stored with it. For
// "Data/LevelData" the asset's name is "LevelData.json", while the TextAsset inside is called
// "LevelData".
LoadedAsset LoadFile(const std::string& path, const std::filesystem::path& file,
                     const std::string& ext) {
  auto bytes = Files::ReadBytes(file);
  if (!bytes) return {};
  const std::string name = file.filename().string();
  if (ext == ".prefab") {
    auto source =
        ObjectTemplate::Parse(file.stem().string(), std::string(bytes->begin(), bytes->end()));
    return source ? LoadedAsset{name, typeid(ObjectTemplate), source} : LoadedAsset{};
  }
  if (ext == ".png" || ext == ".jpg") {
    auto texture = DecodePicture(name, *bytes);
    return texture ? LoadedAsset{name, typeid(Texture2D), texture} : LoadedAsset{};
  }
  if (ext == ".mat" || ext == ".controller") {
    const std::string text(bytes->begin(), bytes->end());
    std::string error;
    if (ext == ".mat") {
      // Registered under its path, so that templates can name it.
      if (auto material = ReadMaterial(path, text, &error)) {
        Assets::Materials().Register(material);
        return {name, typeid(Material), material};
      }
    } else if (auto controller = AnimatorController::FromJsonText(text, path, &error)) {
      return {name, typeid(AnimatorController), controller};
    }
    // Reached only when parsing failed, since both successful branches have returned.
    Console::Error("Resources: " + path + ": " + error);
    return {};
  }
  if (ext == ".spriteatlas") {
    // Atlases name their picture relative to themselves; read them through a bundle view.
    Console::Error("Resources: atlas " + path + " must come from a bundle");
    return {};
  }
  auto text = std::make_shared<TextAsset>();
  text->name = file.stem().string();
  // The bytes are kept unparsed, so a malformed .json still loads.
  text->bytes = std::move(*bytes);
  return {name, typeid(TextAsset), text};
}

}  // namespace

LoadedAsset Resources::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const auto base = Files::PackagedFolder() / "Resources";
  for (const char* ext :
       {".prefab", ".png", ".jpg", ".mat", ".controller", ".txt", ".csv", ".json", ".bytes"}) {
    auto file = Files::SafeJoin(base, path + ext);
    if (!file) return {};  // not a plain path: nothing outside the folder
    if (!Files::Exists(*file)) continue;
    // No later extension is tried once a file exists: a damaged .png is not replaced by a .jpg
    // beside it.
    LoadedAsset asset = LoadFile(path, *file, ext);
    if (asset) cache[path] = asset;
    return asset;
  }
  return {};
}

// Drops only the cache's own references; materials stay registered in Assets::Materials().
void Resources::UnloadAll() { Cache().clear(); }

}  // namespace engine
