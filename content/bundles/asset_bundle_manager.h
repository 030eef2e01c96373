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
  ~AssetBundleManager() override;

  static AssetBundleManager* Instance;
  static constexpr const char* version = "0.1.0";
  static constexpr const char* NAME = "AssetBundleManager";
  static inline bool enableLog = false;
  static constexpr int32_t MAX_REQUEST = 100;

  // Reads the dependency file (the local copy, else the packaged one); the callback gets
  // whether the dependency bundle opened, once.
  void Init(std::function<void(bool)> callback, int32_t maxRequestCount);
  // Reads a dependency file from a stream; an unreadable one keeps the index there was.
  void Init(std::istream& depStream, std::function<void()> callback);

  std::shared_ptr<AssetBundleLoader> Load(const std::string& path,
                                          LoadAssetCompleteHandler handler);
  std::shared_ptr<AssetBundleLoader> Load(const std::string& path, int32_t prority,
                                          LoadAssetCompleteHandler handler);
  void UnloadUnusedBundle(bool force);
  void CheckUnusedBundle() { UnloadUnusedBundle(false); }
  void RemoveBundleInfo(const std::shared_ptr<AssetBundleInfo>& abi);
  void Clear();
  std::string GetAssetBundleFullName(const std::string& shortFileName) const;
  std::shared_ptr<AssetBundleInfo> GetBundleInfo(const std::string& key) const;
  void RemoveBundle(const std::string& key);

  // Internal steps (loaders call these)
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

  AssetBundleDataReader* depInfoReader() const { return _depInfoReader.get(); }
  bool isCurrentLoading() const { return _isCurrentLoading; }
  std::shared_ptr<AssetBundleInfo> LoadedInfo(const std::string& name) const;
  size_t LoadedCount() const { return _loadedAssetBundle.size(); }

  int32_t _requestRemain = MAX_REQUEST;
  std::vector<std::shared_ptr<AssetBundleLoader>> _requestQueue;
  std::set<std::shared_ptr<AssetBundleLoader>> _currentLoadQueue;
  std::vector<std::shared_ptr<AssetBundleLoader>> _nonCompleteLoaderSet;
  std::vector<std::shared_ptr<AssetBundleLoader>> _thisTimeLoaderSet;
  std::map<std::string, std::shared_ptr<AssetBundleInfo>> _loadedAssetBundle;
  std::map<std::string, std::shared_ptr<AssetBundleLoader>> _loaderCache;
  bool _isCurrentLoading = false;
  AssetBundleLoadProgress _progress;
  std::function<void(const AssetBundleLoadProgress&)> onProgress;
  AssetBundlePathResolver pathResolver;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadDepInfo();
  void InitComplete(bool ok);
  void RemoveAll();

  std::unique_ptr<AssetBundleDataReader> _depInfoReader;
  std::function<void(bool)> _initCallback;
  double nextSweep_ = -1;
};

}  // namespace game
