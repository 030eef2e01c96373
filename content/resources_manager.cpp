/*
 * Fronts AssetBundleManager for the rest of the game: it checks bundles against the content index,
 * downloads what is missing or changed, then loads. Awake plugs localization, the table reader and
 * the data manager into this object through callbacks, and InitInfo must have set up ABManager
 * before bundle loads can succeed. The presence checks and downloads rest on CollectMissing, which
 * gathers assets with their dependencies and can filter them by IsNeedDownLoad. The design-table
 * bundle is held apart: LoadDataAsset retains it, LoadTable reads from it, and UnloadDataBundle or
 * OnDestroy releases it.
 */
#include "content/resources_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "content/bundles/asset_bundle_data.h"
#include "content/bundles/asset_bundle_data_reader.h"
#include "content/bundles/asset_bundle_info.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/bundles/hash_util.h"
#include "content/bundles/language_bundle.h"
#include "content/native/platform.h"
#include "content/update/download_helper.h"
#include "content/update/file_update_helper.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/data/files.h"
#include "engine/ui/font.h"
#include "engine/world/assets.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/localization_manager.h"
#include "foundation/quality_manager.h"

namespace game {

namespace {

// Quality::Low itself is not below Low, so it gets 50; Medium and above get 100.
int32_t RequestLimit() {
  Quality q = QualityManager::CurrentQuality();
  if (q < Quality::Low) return 3;
  if (q < Quality::Medium) return 50;
  return 100;
}

}  // namespace

void ResourcesManager::Awake() {
  // The callbacks capture no object and look up the instance on each call, so they can outlive
  // this one. When there is none, those with a completion answer false or null, so the caller is
  // not left waiting.
  LanguageBundleSource languages;
  languages.LoadAssetBundleCheckDownload = [](const std::string& name, bool isBackground,
                                              std::function<void(bool)> onComplete) {
    if (ExitInstance())
      Instance()->LoadAssetBundleCheckDownload(name, isBackground, std::move(onComplete));
    else if (onComplete)
      onComplete(false);
  };
  languages.LoadSubAssetAsync =
      [](const std::string& name,
         std::function<void(std::shared_ptr<ILanguageBundle>)> onComplete) {
        if (!ExitInstance()) {
          if (onComplete) onComplete(nullptr);
          return;
        }
        Instance()->LoadSubAssetAsync(name, [onComplete](std::shared_ptr<AssetBundleInfo> info) {
          if (onComplete) onComplete(LanguageBundle::Wrap(std::move(info)));
        });
      };
  LocalizationManager::SetBundleSource(std::move(languages));
  // The table reader reads the "Data" bundle through the facade while one is loaded.
  DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
    if (!ExitInstance()) return std::nullopt;
    return Instance()->LoadTable(name);
  });
  DataManager::SetUnloadDataBundle([] {
    if (ExitInstance()) Instance()->UnloadDataBundle();
  });
}

void ResourcesManager::OnDestroy() {
  // mDataBundleInfo is shared rather than tied to this object, so the hold taken with Retain is
  // given back here and the pointer emptied.
  if (mDataBundleInfo) {
    mDataBundleInfo->Release(this);
    mDataBundleInfo = nullptr;
  }
}

// ---- set-up and teardown ----

void ResourcesManager::InitInfo(std::function<void(bool)> initCallBack) {
  if (!ABManager) {
    ABManager = GetComponent<AssetBundleManager>();
    if (!ABManager) ABManager = gameObject()->AddComponent<AssetBundleManager>();
  }
  ABManager->Init(std::move(initCallBack), RequestLimit());
}

void ResourcesManager::Clear() {
  if (ABManager) ABManager->Clear();
}

void ResourcesManager::UnloadUnusedAsset() {
  if (!ABManager) return;
  ABManager->UnloadUnusedBundle(true);
  engine::Assets::UnloadUnusedAssets();
}

// ---- design-table bundle ----

void ResourcesManager::LoadDataAsset(std::function<void(bool)> OnLoaded) {
  if (!ABManager) {
    if (OnLoaded) OnLoaded(false);
    return;
  }
  engine::Ref<ResourcesManager> self(this);
  ABManager->Load(FileUpdateHelper::DataBundleName,
                  [self, OnLoaded](std::shared_ptr<AssetBundleInfo> info) {
                    if (info && self) {
                      // A different bundle held until now gives up this object's hold before the
                      // new one takes its place.
                      if (mDataBundleInfo && mDataBundleInfo.get() != info)
                        mDataBundleInfo->Release(self.Get());
                      mDataBundleInfo = info;
                      info->Retain(self.Get());
                    }
                    if (OnLoaded) OnLoaded(info != nullptr);
                  });
}

std::optional<std::string> ResourcesManager::LoadTable(const std::string& tableName) {
  if (!mDataBundleInfo) {
    engine::Console::Log(engine::LogChannel::Info, "mDataBundle == null :: " + tableName);
    return std::nullopt;
  }
  // The bundle keeps each table under its file name ("LevelData.csv").
  for (const char* ext : {"", ".csv", ".txt"}) {
    // "LevelData" is tried as it is, then as "LevelData.csv" and "LevelData.txt"; the first that
    // loads wins.
    if (auto asset = mDataBundleInfo->LoadAsset<engine::TextAsset>(this, tableName + ext))
      return asset->text();
  }
  return std::nullopt;
}

void ResourcesManager::UnloadDataBundle() {
  if (!mDataBundleInfo) return;
  mDataBundleInfo->Release(this);
  // The pointer is still needed for this call, so it is emptied last. LoadTable then returns
  // nothing until LoadDataAsset succeeds again.
  if (ABManager) ABManager->RemoveBundleInfo(mDataBundleInfo);
  mDataBundleInfo = nullptr;
}

// ---- presence checks and downloads ----

AssetBundleData* ResourcesManager::GetAssetData(const std::string& assetname) {
  if (!ABManager || !ABManager->depInfoReader()) return nullptr;
  return ABManager->depInfoReader()->GetAssetBundleInfoByShortName(assetname);
}

// Not a pure query: a packaged bundle's outdated local copy is deleted on the way, so the checks
// that come through CollectMissing can remove files.
bool ResourcesManager::IsNeedDownLoad(const AssetBundleData* curbundledata) {
  if (!curbundledata) return false;
  std::string path = FileUpdateHelper::BundleLocalPath(*curbundledata);
  if (path.empty()) return false;  // logged; nothing may be written there
  bool exists = engine::Files::Exists(path);
  if (curbundledata->IsNeedDownload())
    return !exists || HashUtil::GetFileMD5(path) != curbundledata->md5;
  // A packaged bundle is never fetched; a stale copy beside it goes.
  if (exists && HashUtil::GetFileMD5(path) != curbundledata->md5) engine::Files::Delete(path);
  return false;
}

std::vector<AssetBundleData*> ResourcesManager::CollectMissing(
    const std::vector<std::string>& assetNames, bool filterCurrent) {
  std::vector<AssetBundleData*> list;
  // Without an index the list is empty, which callers take as nothing to download.
  if (!ABManager || !ABManager->depInfoReader()) return list;
  // Linear in what is listed: a hostile index can chain a million records.
  std::unordered_set<const AssetBundleData*> listed;
  for (const std::string& name : assetNames)
    for (AssetBundleData* d : ABManager->depInfoReader()->GetAssetAndAllDep(name))
      if (d && listed.insert(d).second) list.push_back(d);
  // Filtering follows the removal of duplicates, so a dependency shared by two names has its file
  // hashed once per call, not twice. With filterCurrent false the list also holds bundles already
  // present, which DeleteBundlesCache needs.
  if (filterCurrent)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](AssetBundleData* d) { return !IsNeedDownLoad(d); }),
               list.end());
  return list;
}

bool ResourcesManager::CheckAssetCanDownload(const std::vector<std::string>& assetNames) {
  // Nothing to fetch counts as yes even offline. This only checks; no download starts here.
  if (CollectMissing(assetNames, true).empty()) return true;
  if (Platform::IsNetworkReachable()) return true;
  if (ShowNoNetworkPanel)
    ShowNoNetworkPanel();
  else
    engine::Console::Warning("No network, and no panel to say so");
  return false;
}

std::shared_ptr<DownloadHelper> ResourcesManager::CheckDownloadBundles(
    const std::vector<std::string>& assetNames, bool isBackground,
    std::function<void(bool)> onComplete) {
  std::vector<AssetBundleData*> missing = CollectMissing(assetNames, true);
  // With nothing to fetch, onComplete runs before this returns and there is no helper to hand
  // back.
  if (missing.empty()) {
    if (onComplete) onComplete(true);
    return nullptr;
  }
  // front() has an element here: an empty name list gives an empty missing list and returns above.
  return FileUpdateHelper::Instance()->StartDownload(assetNames.front(), missing, isBackground,
                                                     std::move(onComplete));
}

std::shared_ptr<DownloadHelper> ResourcesManager::LoadAssetBundleCheckDownload(
    const std::string& assetName, bool isBackground, std::function<void(bool)> onComplete) {
  return CheckDownloadBundles({assetName}, isBackground, std::move(onComplete));
}

bool ResourcesManager::IsNeedDownloadAsset(const std::string& assetName) {
  return !CollectMissing({assetName}, true).empty();
}

// Dependencies are deleted too, including ones that other assets share; IsNeedDownLoad then
// reports the downloadable ones as missing.
void ResourcesManager::DeleteBundlesCache(const std::vector<std::string>& assetNames) {
  std::vector<AssetBundleData*> list = CollectMissing(assetNames, false);
  for (size_t i = list.size(); i-- > 0;) {
    std::string path = FileUpdateHelper::BundleLocalPath(*list[i]);
    if (!path.empty() && engine::Files::Exists(path)) engine::Files::Delete(path);
  }
}

// ---- loads ----

engine::LoadedAsset ResourcesManager::LoadResPrefab(const std::string& prefabpath) {
  return engine::Resources::Load(prefabpath);
}

// Works in two stages, download then load, and passes null to onComplete when the download fails
// or the manager is gone. The first stage can finish before this returns, when nothing is missing.
void ResourcesManager::LoadAssetAsyncAndDownload(
    const std::string& assetName, bool isBackground,
    std::function<void(std::shared_ptr<AssetBundleInfo>)> onComplete) {
  engine::Ref<ResourcesManager> self(this);
  LoadAssetBundleCheckDownload(assetName, isBackground, [self, assetName, onComplete](bool ok) {
    if (!ok || !self || !ABManager) {
      if (onComplete) onComplete(nullptr);
      return;
    }
    ABManager->Load(assetName, [onComplete](std::shared_ptr<AssetBundleInfo> info) {
      if (onComplete) onComplete(std::move(info));
    });
  });
}

// No presence check or download happens here, unlike LoadAssetAsyncAndDownload; localization gets
// LoadAssetBundleCheckDownload as a separate callback for that.
void ResourcesManager::LoadSubAssetAsync(
    const std::string& bundlename,
    std::function<void(std::shared_ptr<AssetBundleInfo>)> onComplete) {
  if (!ABManager) {
    if (onComplete) onComplete(nullptr);
    return;
  }
  ABManager->Load(bundlename, [onComplete](std::shared_ptr<AssetBundleInfo> info) {
    if (onComplete) onComplete(std::move(info));
  });
}

}  // namespace game
