#include "engine/content/asset_bundle.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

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

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(name.substr(dot));
}

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// The length and format of a PCM WAV held in memory; none for anything else.
std::shared_ptr<AudioClip> DecodeWav(const std::string& name, const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return nullptr;
  }
  uint32_t format = 0, channels = 0, rate = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = Le(&b[at + 4], 4);
    const size_t body = at + 8;
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
      format = Le(&b[body], 2);
      channels = Le(&b[body + 2], 2);
      rate = Le(&b[body + 4], 4);
      bits = Le(&b[body + 14], 2);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (format != 1 || channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0) return nullptr;
      auto clip = std::make_shared<AudioClip>();
      clip->name = name.substr(0, name.rfind('.'));
      clip->channels = static_cast<int32_t>(channels);
      clip->frequency = static_cast<int32_t>(std::min<uint32_t>(rate, 1000000));
      const uint64_t available = std::min<uint64_t>(size, b.size() - body);
      clip->length =
          static_cast<float>(static_cast<double>(available) / (channels * (bits / 8)) / rate);
      return clip;
    }
    const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1);
    if (next > b.size()) break;
    at = static_cast<size_t>(next);
  }
  return nullptr;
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
    // {"texture": "<picture entry>", "sprites": [{"name", "x", "y", "w", "h", "border"?}]}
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
      // An optional nine-slice border: left, bottom, right, top in pixels.
      Vec4 border{};
      if (const auto b = s.find("border"); b != s.end() && b->is_array() && b->size() == 4) {
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < 4; ++i)
          v[i] = (*b)[i].is_number() ? std::clamp((*b)[i].get<float>(), 0.0f, 4096.0f) : 0.0f;
        border = {v[0], v[1], v[2], v[3]};
      }
      atlas->Add(Sprite::Create(s.value("name", std::string()), texture, rect, {0.5f, 0.5f}, 100.0f,
                                border));
    }
    Assets::Atlases().Register(atlas);
    return {name, typeid(SpriteAtlas), atlas};
  }
  if (ext == ".mat") {
    std::string error;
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
    auto clip = DecodeWav(name, bytes);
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
