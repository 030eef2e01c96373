#pragma once
// The one door to content: owns the bundle manager, keeps the design-table bundle "Data" for
// the table reader, tells whether the bundles behind a set of asset names are present and
// current, starts one download job for the missing ones, and loads bundles by asset name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "foundation/singleton.h"

namespace game {

class AssetBundleManager;
class AssetBundleInfo;
struct AssetBundleData;
class DownloadHelper;

class ResourcesManager : public SingletonDontDestory<ResourcesManager> {
 public:
  // Set-up and teardown.
  void InitInfo(std::function<void(bool)> initCallBack);
  void Clear();
  void UnloadUnusedAsset();

  // The design-table bundle; the table reader reads through LoadTable.
  void LoadDataAsset(std::function<void(bool)> OnLoaded);
  std::optional<std::string> LoadTable(const std::string& tableName);
  void UnloadDataBundle();

  // Presence checks and downloads.
  bool IsNeedDownLoad(const AssetBundleData* curbundledata);
  AssetBundleData* GetAssetData(const std::string& assetname);
  bool CheckAssetCanDownload(const std::vector<std::string>& assetNames);
  std::shared_ptr<DownloadHelper> CheckDownloadBundles(const std::vector<std::string>& assetNames,
                                                       bool isBackground,
                                                       std::function<void(bool)> onComplete);
  std::shared_ptr<DownloadHelper> LoadAssetBundleCheckDownload(
      const std::string& assetName, bool isBackground, std::function<void(bool)> onComplete);
  void DeleteBundlesCache(const std::vector<std::string>& assetNames);
  bool IsNeedDownloadAsset(const std::string& assetName);

  // Loads; the callback gets the bundle, or none.
  void LoadAssetAsyncAndDownload(const std::string& assetName, bool isBackground,
                                 std::function<void(std::shared_ptr<AssetBundleInfo>)> onComplete);
  void LoadSubAssetAsync(const std::string& bundlename,
                         std::function<void(std::shared_ptr<AssetBundleInfo>)> onComplete);

  // A built-in resource by path ("Prefabs/Coin_Items"), or none.
  engine::LoadedAsset LoadResPrefab(const std::string& prefabpath);

  // Opens the no-network panel; the panel manager sets it.
  static inline engine::Resettable<std::function<void()>> ShowNoNetworkPanel;

  static inline engine::Resettable<engine::Ref<AssetBundleManager>> ABManager;
  static inline engine::Resettable<std::shared_ptr<AssetBundleInfo>> mDataBundleInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<AssetBundleData*> CollectMissing(const std::vector<std::string>& assetNames,
                                               bool filterCurrent);
};

}  // namespace game
