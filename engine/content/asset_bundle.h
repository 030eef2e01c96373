#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class ZipArchive;

// A text or data asset: the entry's bytes.
struct TextAsset {
  std::string name;
  std::vector<uint8_t> bytes;
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// A loaded asset of any kind, chosen by the entry's extension: ".png"/".jpg" a picture
// (Texture2D), ".spriteatlas" an atlas (SpriteAtlas), ".prefab" an object template,
// ".wav" an AudioClip, ".anim" an AnimationClip, ".controller" an AnimatorController,
// ".skeleton" SkeletonData, ".mat" a Material (registered among the shared materials under its
// name without the extension), anything else a TextAsset. As<T>() gives it when it is a T.
// Entries are outside input: a damaged one loads as none (or, for an atlas, as an atlas with
// the sprites it could read) with an error line, and nothing throws out of a load.
struct LoadedAsset {
  std::string name;
  std::type_index type = typeid(void);
  std::shared_ptr<void> object;

  template <class T>
  std::shared_ptr<T> As() const {
    return type == std::type_index(typeid(T)) ? std::static_pointer_cast<T>(object) : nullptr;
  }
  template <class T>
  bool Is() const {
    return object && type == std::type_index(typeid(T));
  }
  explicit operator bool() const { return object != nullptr; }
};

class AssetBundle;

// A bundle being opened; done (with the bundle, or none when the file is no bundle) from
// the frame after the one it started in.
struct BundleOpenOperation {
  bool isDone() const;
  std::shared_ptr<AssetBundle> assetBundle;  // read once done
  int64_t startFrame = 0;
};

// A content bundle: a zip of assets. The first entry is the main asset. Loaded assets are
// kept by whoever takes them; unloading the bundle closes its file, and with
// unloadAllLoadedObjects also takes its pictures, atlases and materials out of the shared tables.
class AssetBundle {
 public:
  static std::shared_ptr<BundleOpenOperation> LoadFromFileAsync(const std::string& path);
  static std::shared_ptr<BundleOpenOperation> LoadFromMemoryAsync(std::vector<uint8_t> bytes);
  // Opens at once; none (with a console error) when the file is no bundle.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);
  ~AssetBundle();

  // Asset names in the bundle's order; empty once unloaded.
  const std::vector<std::string>& GetAllAssetNames() const { return names_; }
  bool Contains(const std::string& name) const;
  bool isLoaded() const { return archive_ != nullptr; }

  // The named asset (loaded once and kept); none when absent, damaged or unloaded.
  LoadedAsset LoadAsset(const std::string& name);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& name) {
    return LoadAsset(name).As<T>();
  }
  LoadedAsset MainAsset() { return names_.empty() ? LoadedAsset{} : LoadAsset(names_.front()); }

  void Unload(bool unloadAllLoadedObjects);

  const std::string& path() const { return path_; }

 private:
  AssetBundle() = default;
  LoadedAsset Decode(const std::string& name, std::vector<uint8_t> bytes);
  LoadedAsset DecodeAtlas(const std::string& name, const std::string& ext,
                          const std::vector<uint8_t>& bytes);
  // Before a template of the bundle is read: its pictures, atlases and materials, so that the
  // names it gives them are found when it is instantiated.
  void PreloadSharedAssets();

  std::string path_;
  std::unique_ptr<ZipArchive> archive_;
  std::vector<std::string> names_;
  std::vector<LoadedAsset> loaded_;
};

}  // namespace engine
