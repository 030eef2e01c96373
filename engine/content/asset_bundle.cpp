/*
 * Opens a zip as a bundle and turns its entries into typed assets on request. LoadAsset looks
 * among the assets already loaded, then reads the entry and passes it to Decode, which chooses a
 * decoder by extension and puts pictures, atlases and materials into the shared tables as well.
 * Decoding can call LoadAsset again: an atlas loads its picture, and a prefab first loads every
 * picture, atlas and material of the bundle. Unload drops the archive, the names and the kept
 * assets, after which loads give none.
 */
#include "engine/content/asset_bundle.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/audio_source.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/material_asset.h"
#include "engine/content/object_template.h"
#include "engine/content/picture.h"
#include "engine/content/zip_archive.h"
#include "engine/core/console.h"
#include "engine/core/time.h"
#include "engine/data/parse.h"
#include "engine/world/assets.h"

namespace engine {
namespace {

// Takes everything from the last dot, so "ui/Icon.PNG" gives ".png" and a name without a dot gives
// an empty string. Callers cut the extension off a name by its length, so the result must stay as
// long as the suffix it came from.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

// Expects the lower-case result of Extension. Decode, the atlas texture check and the preload all
// use this test, so a new picture format added here reaches all three.
bool IsPicture(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg"; }

// A member that must be text: its value, the fallback when absent, none when it is of another
// kind (content is outside input; nlohmann's value() would throw).
std::optional<std::string> TextMember(const nlohmann::json& object, const char* key,
                                      std::string fallback = {}) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A sprite's rectangle as the atlas gives it, kept inside its picture; missing or
// non-finite numbers count as 0.
Rect SpriteRect(const nlohmann::json& s, const Texture2D& texture) {
  auto number = [&](const char* key) {
    auto it = s.find(key);
    if (it == s.end() || !it->is_number()) return 0.0;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : 0.0;
  };
  const double w = texture.width, h = texture.height;
  // The origin is clamped first and the size then to what is left. In a picture 256 wide, x 200
  // with w 100 gives a width of 56, and x 300 gives x 256 with width 0.
  const double x = std::clamp(number("x"), 0.0, w), y = std::clamp(number("y"), 0.0, h);
  return Rect(static_cast<float>(x), static_cast<float>(y),
              static_cast<float>(std::clamp(number("w"), 0.0, w - x)),
              static_cast<float>(std::clamp(number("h"), 0.0, h - y)));
}

// A sprite's optional nine-slice border (left, bottom, right, top in pixels), each 0 to 4096;
// entries that are no finite number count as 0, and anything but four of them as no border.
Vec4 SpriteBorder(const nlohmann::json& s) {
  const auto b = s.find("border");
  if (b == s.end() || !b->is_array() || b->size() != 4) return {};
  double v[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    const auto& entry = (*b)[i];
    const double d = entry.is_number() ? entry.get<double>() : 0.0;
    // Out-of-range entries are clamped, not dropped: -3 becomes 0 and 5000 becomes 4096.
    v[i] = std::isfinite(d) ? std::clamp(d, 0.0, 4096.0) : 0.0;
  }
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
          static_cast<float>(v[3])};
}

// The bundle is already open, or has already failed, when this runs; the operation only delays the
// answer by a frame. A null bundle still gives an operation that finishes, so callers must check
// assetBundle once it is done.
std::shared_ptr<BundleOpenOperation> Started(std::shared_ptr<AssetBundle> bundle) {
  auto op = std::make_shared<BundleOpenOperation>();
  op->startFrame = Time::FrameCount();
  op->assetBundle = std::move(bundle);
  return op;
}

}  // namespace

// Strictly later than the start: an operation started in frame 10 is not done during frame 10 but
// is in frame 11.
bool BundleOpenOperation::isDone() const { return Time::FrameCount() > startFrame; }

// The file is opened during this call, so the caller waits for that work here, not in a later
// frame.
std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return Started(LoadFromFile(path));
}

std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
  return Started(LoadFromMemory(std::move(bytes)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  std::string error;
  auto archive = ZipArchive::OpenFile(path, &error);
  if (!archive) {
    Console::Error("Failed to open bundle " + path + ": " + error);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->path_ = path;
  // The names must be taken before the archive is moved into the bundle, as the local pointer is
  // null afterwards.
  bundle->names_ = archive->Entries();
  bundle->archive_ = std::move(archive);
  return bundle;
}

// Takes over the bytes. The bundle's path stays empty, so later error lines show no path for it.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
  std::string error;
  auto archive = ZipArchive::OpenMemory(std::move(bytes), &error);
  if (!archive) {
    Console::Error("Failed to open bundle from memory: " + error);
    return nullptr;
  }
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->names_ = archive->Entries();
  bundle->archive_ = std::move(archive);
  return bundle;
}

// Defined here because the header only declares ZipArchive, and destroying the unique_ptr needs
// the complete type.
AssetBundle::~AssetBundle() = default;

// A linear search for the exact name, case included, although extensions are matched without
// regard to case.
bool AssetBundle::Contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// Repeated loads return the same object. Failures are not remembered, so asking again for a
// damaged entry reads it again and can log again.
LoadedAsset AssetBundle::LoadAsset(const std::string& name) {
  for (const LoadedAsset& asset : loaded_) {
    if (asset.name == name) return asset;
  }
  if (!archive_ || !Contains(name)) return {};
  std::string error;
  auto bytes = archive_->Read(name, &error);
  if (!bytes) {
    Console::Error("Failed to load asset " + name + " of " + path_ + ": " + error);
    return {};
  }
  LoadedAsset asset = Decode(name, std::move(*bytes));
  // Decode may have loaded other entries through this method, so those already stand in loaded_
  // ahead of this one.
  if (asset) loaded_.push_back(asset);
  return asset;
}

// Takes the bytes by value so that a plain data asset can keep them without a copy. The type
// stored beside each object must be its exact class, since As casts from void on the strength of
// it.
LoadedAsset AssetBundle::Decode(const std::string& name, std::vector<uint8_t> bytes) {
  const std::string ext = Extension(name);
  if (IsPicture(ext)) {
    auto texture = DecodePicture(name, bytes);
    if (!texture) return {};
    Assets::Textures().Register(texture);
    return {name, typeid(Texture2D), texture};
  }
  if (ext == ".spriteatlas") return DecodeAtlas(name, ext, bytes);
  if (ext == ".mat") {
    std::string error;
    // The material is named without its extension: "stone.mat" is registered as "stone".
    auto material = ReadMaterial(name.substr(0, name.size() - ext.size()),
                                 std::string(bytes.begin(), bytes.end()), &error);
    if (!material) {
      Console::Error("Bad material " + name + " of " + path_ + ": " + error);
      return {};
    }
    Assets::Materials().Register(material);
    return {name, typeid(Material), material};
  }
  if (ext == ".wav") {
    auto clip = AudioClip::FromWav(name.substr(0, name.rfind('.')), bytes);
    if (!clip) {
      Console::Error("Bad audio clip " + name + " of " + path_);
      return {};
    }
    return {name, typeid(AudioClip), clip};
  }
  if (ext == ".anim" || ext == ".controller" || ext == ".skeleton") {
    const std::string text(bytes.begin(), bytes.end());
    std::string error;
    if (ext == ".anim") {
      // With exceptions turned off, broken JSON gives a discarded value, which ends at the shared
      // error line below.
      auto json = nlohmann::json::parse(text, nullptr, false);
      auto clip = json.is_discarded() ? nullptr : AnimationClip::FromJson(json, &error);
      if (clip) return {name, typeid(AnimationClip), clip};
    } else if (ext == ".controller") {
      if (auto c = AnimatorController::FromJsonText(text, name, &error)) {
        return {name, typeid(AnimatorController), c};
      }
    } else if (auto skeleton = SkeletonData::FromJsonText(text, name, &error)) {
      return {name, typeid(SkeletonData), skeleton};
    }
    Console::Error("Bad animation data " + name + " of " + path_ + ": " + error);
    return {};
  }
  if (ext == ".prefab") {
    // This cannot loop, because the preload skips prefabs and neither atlases nor materials load
    // one.
    PreloadSharedAssets();
    auto source = ObjectTemplate::Parse(name.substr(0, name.size() - ext.size()),
                                        std::string(bytes.begin(), bytes.end()));
    if (!source) return {};
    return {name, typeid(ObjectTemplate), source};
  }
  // Any other extension ends here and always gives an asset, even for an entry with no bytes.
  auto text = std::make_shared<TextAsset>();
  text->name = name;
  text->bytes = std::move(bytes);
  return {name, typeid(TextAsset), text};
}

// {"texture": "<picture entry>", "sprites": [{"name", "x", "y", "w", "h", "border"?}]}.
// Damaged data (a member of the wrong kind, a texture that is no picture of this bundle)
// gives an atlas without sprites and one error line; a texture naming an atlas, itself
// included, would otherwise load atlases round in a circle.
LoadedAsset AssetBundle::DecodeAtlas(const std::string& name, const std::string& ext,
                                     const std::vector<uint8_t>& bytes) {
  // Text that is no JSON object gives no asset at all; the damage found further down still gives
  // an empty atlas.
  auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Console::Error("Bad atlas " + name + " of " + path_);
    return {};
  }
  auto atlas = std::make_shared<SpriteAtlas>(name.substr(0, name.size() - ext.size()));
  // Shares the atlas pointer, so sprites added later are seen through this result too.
  const LoadedAsset found{name, typeid(SpriteAtlas), atlas};
  // Registers the empty atlas and returns it as a real asset, so LoadAsset keeps it and a repeated
  // load does not log the same error again.
  auto damaged = [&](const std::string& why) {
    Console::Error("Bad atlas " + name + " of " + path_ + ": " + why);
    Assets::Atlases().Register(atlas);
    return found;
  };
  // An absent texture reads as empty text and is accepted as long as there are no sprites; a
  // texture of another kind gives none.
  const auto textureName = TextMember(json, "texture");
  if (!textureName) return damaged("\"texture\" is not text");
  const auto sprites = json.find("sprites");
  if (sprites != json.end() && !sprites->is_array()) return damaged("\"sprites\" is not a list");
  const bool hasSprites = sprites != json.end() && !sprites->empty();
  if (textureName->empty()) {
    // The extension test is what stops an atlas from naming an atlas; Contains then limits it to
    // entries of this bundle.
    if (hasSprites) return damaged("sprites without a texture");
  } else if (!IsPicture(Extension(*textureName)) || !Contains(*textureName)) {
    return damaged("its texture " + *textureName + " is no picture of the bundle");
  }
  // Goes through LoadAsset, so atlases that name the same picture share one texture. It can still
  // be null when the picture does not decode, and the atlas is then registered without sprites.
  auto texture = textureName->empty() ? nullptr : LoadAsset<Texture2D>(*textureName);
  if (texture && hasSprites) {
    size_t bad = 0;
    for (const auto& s : *sprites) {
      const auto spriteName = s.is_object() ? TextMember(s, "name") : std::nullopt;
      if (!spriteName) {
        ++bad;
        continue;
      }
      atlas->Add(Sprite::Create(*spriteName, texture, SpriteRect(s, *texture), {0.5f, 0.5f}, 100.0f,
                                SpriteBorder(s)));
    }
    // The good sprites stay; one line for the rest.
    if (bad > 0)
      Console::Error("Bad atlas " + name + " of " + path_ + ": skipped " + std::to_string(bad) +
                     " sprites that are not {\"name\": text}");
  }
  Assets::Atlases().Register(atlas);
  return found;
}

// Runs for each prefab decoded, but entries already loaded return from loaded_ at once. The order
// of entries does not matter, since an atlas loads its own picture when it comes first.
void AssetBundle::PreloadSharedAssets() {
  for (const std::string& entry : std::vector<std::string>(names_)) {
    const std::string ext = Extension(entry);
    if (IsPicture(ext) || ext == ".spriteatlas" || ext == ".mat") LoadAsset(entry);
  }
}

// Objects that others still hold stay alive through their shared pointers; this drops the bundle's
// own hold. The tables must be cleaned before loaded_ is cleared, because that list tells which
// objects came from here.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    for (const LoadedAsset& asset : loaded_) {
      if (auto texture = asset.As<Texture2D>()) {
        // Removes the name only while the table still holds this very object. If another bundle
        // has since registered its own "icon.png", that entry stays; the same test guards atlases
        // and materials.
        if (Assets::Textures().Find(texture->name) == texture)
          Assets::Textures().Remove(texture->name);
      } else if (auto atlas = asset.As<SpriteAtlas>()) {
        if (Assets::Atlases().Find(atlas->name) == atlas) Assets::Atlases().Remove(atlas->name);
      } else if (auto material = asset.As<Material>()) {
        if (Assets::Materials().Find(material->name) == material)
          Assets::Materials().Remove(material->name);
      }
    }
  }
  loaded_.clear();
  archive_.reset();
  names_.clear();
}

}  // namespace engine
