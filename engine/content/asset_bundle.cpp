#include "engine/content/asset_bundle.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/object_template.h"
#include "engine/content/picture.h"
#include "engine/content/zip_archive.h"
#include "engine/core/console.h"
#include "engine/core/time.h"
#include "engine/world/assets.h"

namespace engine {
namespace {

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::shared_ptr<BundleOpenOperation> Started(std::shared_ptr<AssetBundle> bundle) {
  auto op = std::make_shared<BundleOpenOperation>();
  op->startFrame = Time::FrameCount();
  op->assetBundle = std::move(bundle);
  return op;
}

}  // namespace

bool BundleOpenOperation::isDone() const { return Time::FrameCount() > startFrame; }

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
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->path_ = path;
  bundle->names_ = archive->Entries();
  bundle->archive_ = std::move(archive);
  return bundle;
}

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

AssetBundle::~AssetBundle() = default;

bool AssetBundle::Contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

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
  if (asset) loaded_.push_back(asset);
  return asset;
}

LoadedAsset AssetBundle::Decode(const std::string& name, std::vector<uint8_t> bytes) {
  const std::string ext = Extension(name);
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
    auto texture = DecodePicture(name, bytes);
    if (!texture) return {};
    Assets::Textures().Register(texture);
    return {name, typeid(Texture2D), texture};
  }
  if (ext == ".spriteatlas") {
    // {"texture": "<picture entry>", "sprites": [{"name", "x", "y", "w", "h"}]}
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      Console::Error("Bad atlas " + name + " of " + path_);
      return {};
    }
    auto atlas = std::make_shared<SpriteAtlas>(name.substr(0, name.size() - ext.size()));
    const std::string textureName = json.value("texture", std::string());
    auto texture = textureName.empty() ? nullptr : LoadAsset<Texture2D>(textureName);
    const auto& sprites = json.contains("sprites") ? json["sprites"] : nlohmann::json::array();
    for (const auto& s : sprites) {
      if (!s.is_object() || !texture) continue;
      auto number = [&](const char* key) {
        return s.contains(key) && s[key].is_number() ? s[key].get<float>() : 0.0f;
      };
      Rect rect{number("x"), number("y"), number("w"), number("h")};
      atlas->Add(Sprite::Create(s.value("name", std::string()), texture, rect));
    }
    Assets::Atlases().Register(atlas);
    return {name, typeid(SpriteAtlas), atlas};
  }
  if (ext == ".prefab") {
    auto source = ObjectTemplate::Parse(name.substr(0, name.size() - ext.size()),
                                        std::string(bytes.begin(), bytes.end()));
    if (!source) return {};
    return {name, typeid(ObjectTemplate), source};
  }
  auto text = std::make_shared<TextAsset>();
  text->name = name;
  text->bytes = std::move(bytes);
  return {name, typeid(TextAsset), text};
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    for (const LoadedAsset& asset : loaded_) {
      if (auto texture = asset.As<Texture2D>()) {
        if (Assets::Textures().Find(texture->name) == texture)
          Assets::Textures().Remove(texture->name);
      } else if (auto atlas = asset.As<SpriteAtlas>()) {
        if (Assets::Atlases().Find(atlas->name) == atlas) Assets::Atlases().Remove(atlas->name);
      }
    }
  }
  loaded_.clear();
  archive_.reset();
  names_.clear();
}

}  // namespace engine
