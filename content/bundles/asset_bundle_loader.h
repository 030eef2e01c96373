#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_data.h"
#include "content/bundles/asset_bundle_info.h"
#include "engine/core/resettable.h"
#include "engine/core/routine.h"

namespace game {

class AssetBundleManager;

enum class LoadState : int32_t {
  State_None = 0,
  State_Loading = 1,
  State_Error = 2,
  State_Complete = 3
};

using LoadAssetCompleteHandler = std::function<void(std::shared_ptr<AssetBundleInfo>)>;

// Loads one bundle (after its dependencies) and tells every waiting handler.
class AssetBundleLoader : public std::enable_shared_from_this<AssetBundleLoader> {
 public:
  AssetBundleLoader();
  virtual ~AssetBundleLoader() = default;

  static inline engine::Resettable<int32_t> idCounter = 0;

  // Higher priority first, then the older loader.
  virtual int32_t CompareTo(const AssetBundleLoader& other) const;
  virtual void Start();
  virtual void LoadBundle() {}
  virtual bool isComplete() const {
    return state == LoadState::State_Error || state == LoadState::State_Complete;
  }
  virtual void Complete();
  virtual void Error();

  int32_t prority() const { return _prority; }
  void SetPrority(int32_t value);
  void RefreshPrority();
  void addOnComplete(LoadAssetCompleteHandler handler);
  // Takes out the handlers added through addOnComplete (dependency links stay).
  void RemoveCallBack();
  void FireEvent();
  // A link that RemoveCallBack leaves alone (dependency completion).
  void AddLink(LoadAssetCompleteHandler handler) { onComplete.push_back({0, std::move(handler)}); }

  std::vector<std::pair<int32_t, LoadAssetCompleteHandler>> onComplete;  // (tag, handler)
  std::string bundlePathName;
  std::string bundleName;
  AssetBundleData bundleData;
  std::shared_ptr<AssetBundleInfo> bundleInfo;
  AssetBundleManager* bundleManager = nullptr;
  LoadState state = LoadState::State_None;
  std::vector<std::shared_ptr<AssetBundleLoader>> depLoaders;
  std::vector<int32_t> CallBackonComplete;  // tags of handlers added through addOnComplete
  int32_t _prority = 0;
  int32_t id = 0;
  bool tookSlot = false;  // only a loader that took a request slot gives one back

 protected:
  void RefreshPrority(int32_t depth);
  int32_t nextTag_ = 1;
};

// The loader the manager makes: dependencies, then the local copy or the packaged file.
class MobileAssetBundleLoader : public AssetBundleLoader {
 public:
  void Start() override;
  void LoadBundle() override;
  void Complete() override;
  void Error() override;
  virtual engine::Routine LoadFromCachedFile();
  virtual engine::Routine LoadFromPackage();

  int32_t _currentLoadingDepCount = 0;
  std::shared_ptr<engine::AssetBundle> _bundle;
  bool _hasError = false;
  std::string _assetBundleCachedFile;
  std::string _assetBundleSourceFile;

 private:
  void LoadDepends();
  void OnDependencyDone();
  bool countingDeps_ = false;
};

// For names the index does not know: fails at its start.
class MissAssetBundleLoader : public AssetBundleLoader {
 public:
  void Start() override { AssetBundleLoader::Error(); }
};

}  // namespace game
