#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_data_reader.h"
#include "content/bundles/asset_bundle_info.h"
#include "content/bundles/asset_bundle_loader.h"
#include "content/bundles/asset_bundle_path_resolver.h"
#include "engine/core/component.h"
#include "engine/core/resettable.h"

namespace game {

struct AssetBundleLoadProgress {
  float percent = 0;
  int32_t total = 0;
  int32_t complete = 0;
  AssetBundleLoader* loader = nullptr;
};

// Loads content bundles by name, dependencies first, and keeps them while somebody uses them;
// every 5 s of game time it unloads the ones nobody holds.
class AssetBundleManager : public engine::Component {
 public:
  AssetBundleManager();

  // The most recently made manager while it lives; none before and after.
  static AssetBundleManager* Instance() { return instance_.Get(); }
  static constexpr const char* version = "0.1.0";
  static constexpr const char* NAME = "AssetBundleManager";
  static inline engine::Resettable<bool> enableLog = false;
  static constexpr int32_t MAX_REQUEST = 100;

  // Start-up
  // Reads the dependency file (the local copy, else the packaged one); the callback gets
  // whether the dependency bundle opened, once.
  void Init(std::function<void(bool)> callback, int32_t maxRequestCount);
  // Reads a dependency file from a stream; an unreadable one keeps the index there was.
  void Init(std::istream& depStream, std::function<void()> callback);

  // Loading and unloading
  std::shared_ptr<AssetBundleLoader> Load(const std::string& path,
                                          LoadAssetCompleteHandler handler);
  std::shared_ptr<AssetBundleLoader> Load(const std::string& path, int32_t prority,
                                          LoadAssetCompleteHandler handler);
  void UnloadUnusedBundle(bool force);
  void CheckUnusedBundle() { UnloadUnusedBundle(false); }
  void RemoveBundleInfo(const std::shared_ptr<AssetBundleInfo>& abi);
  void Clear();
  void RemoveBundle(const std::string& key);

  // Lookups
  std::string GetAssetBundleFullName(const std::string& shortFileName) const;
  // The loaded bundle whose name is the hash of the lower-cased key + ".ab".
  std::shared_ptr<AssetBundleInfo> GetBundleInfo(const std::string& key) const;
  // The loaded bundle by its full name, in any letter case.
  std::shared_ptr<AssetBundleInfo> LoadedInfo(const std::string& name) const;
  size_t LoadedCount() const { return _loadedAssetBundle.size(); }
  AssetBundleDataReader* depInfoReader() const { return _depInfoReader.get(); }
  bool isCurrentLoading() const { return _isCurrentLoading; }
  int32_t requestRemain() const { return _requestRemain; }
  AssetBundlePathResolver& pathResolver() { return _pathResolver; }
  // Told each time a loader of the running batch finishes.
  void SetOnProgress(std::function<void(const AssetBundleLoadProgress&)> listener) {
    onProgress = std::move(listener);
  }

  // Steps of a load (the loaders call these)
  virtual std::shared_ptr<AssetBundleLoader> CreateLoader();
  std::shared_ptr<AssetBundleLoader> CreateLoader(const std::string& abFileName,
                                                  const std::string& oriName);
  static std::string ConvertToABName(const std::string& assetPath);
  void Enqueue(const std::shared_ptr<AssetBundleLoader>& loader);
  void LoadBundle(const std::shared_ptr<AssetBundleLoader>& loader);
  void LoadComplete(AssetBundleLoader* loader);
  void LoadError(AssetBundleLoader* loader) { LoadComplete(loader); }
  std::shared_ptr<AssetBundleInfo> CreateBundleInfo(
      AssetBundleLoader* loader, std::shared_ptr<AssetBundleInfo> abi,
      std::shared_ptr<engine::AssetBundle> assetBundle);
  // The chain from this record back to itself through its dependencies; empty when none.
  std::vector<std::string> FindCycle(const AssetBundleData& data) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadDepInfo();
  void InitComplete(bool ok);
  void RemoveAll();

  static inline engine::Ref<AssetBundleManager> instance_;

  int32_t _requestRemain = MAX_REQUEST;
  std::vector<std::shared_ptr<AssetBundleLoader>> _requestQueue;          // waiting for a slot
  std::set<std::shared_ptr<AssetBundleLoader>> _currentLoadQueue;         // the running batch
  std::vector<std::shared_ptr<AssetBundleLoader>> _nonCompleteLoaderSet;  // not started yet
  std::vector<std::shared_ptr<AssetBundleLoader>> _thisTimeLoaderSet;     // all of the batch
  // By lower-cased full name, which is also each info's bundleName.
  std::map<std::string, std::shared_ptr<AssetBundleInfo>> _loadedAssetBundle;
  std::map<std::string, std::shared_ptr<AssetBundleLoader>> _loaderCache;
  bool _isCurrentLoading = false;
  AssetBundleLoadProgress _progress;
  std::function<void(const AssetBundleLoadProgress&)> onProgress;
  AssetBundlePathResolver _pathResolver;
  std::unique_ptr<AssetBundleDataReader> _depInfoReader;
  std::function<void(bool)> _initCallback;
  double nextSweep_ = -1;
};

}  // namespace game
