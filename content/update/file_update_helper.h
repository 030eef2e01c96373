#pragma once
// The content-update service: the content-server address layout, the local folders of the
// update, and the bundle download jobs the resource facade starts. (The start-up profile load
// builds on these.)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "foundation/singleton.h"

namespace game {

struct AssetBundleData;
class DownloadHelper;

class FileUpdateHelper : public SingletonDontDestory<FileUpdateHelper> {
 public:
  // One job for the listed bundle records; each entry keeps its record's size and MD5.
  std::shared_ptr<DownloadHelper> StartDownload(const std::string& source,
                                                const std::vector<AssetBundleData*>& assetdata,
                                                bool isBackground,
                                                std::function<void(bool)> onComplete);
  // One record; the job's time-out follows the record's size.
  std::shared_ptr<DownloadHelper> StartDownload(const std::string& sourceid,
                                                const AssetBundleData* assetdata, bool isBackground,
                                                std::function<void(bool)> onComplete);

  // Data folder, "/", "AssetBundles"; and the data folder followed by "/UpdateInfo".
  static std::string BundleSavePath();
  static std::string UpdateFileSavePath();
  // The local file of a record: BundleSavePath() and FolderPathName, or empty text when the
  // name would leave the folder.
  static std::string BundleLocalPath(const AssetBundleData& data);

  // The content root (https becomes http on API level 20 and below), worked out once.
  const std::string& ServerUrl();
  std::string mServerConfigUrl();
  std::string mServerResUrl();
  // The address of a record's bundle, its path segments percent-encoded.
  std::string BundleUrl(const AssetBundleData& data);

  // The content host; the root adds "/Quillory" (release) or "/QuilloryTest" (local test).
  static inline engine::Resettable<std::string> ContentHost = "https://content.spyglass-game.net";
  static inline engine::Resettable<bool> UseTestRoot = false;

  static constexpr const char* BundleSaveDirName = "AssetBundles";
  static constexpr const char* UpdateFileName = "updatefilesbin.txt.ab";
  static constexpr const char* UpdateFolderName = "/UpdateInfo";
  static constexpr const char* DataBundleName = "Data";
  static constexpr const char* ConfigName = "GameConfig.json";

  std::string mServerUrl;
  std::string mServerResRoot = "/Android/RES";
  std::string mServerConfigRoot = "/Android";
  std::string mServerDataVersion;
  // 0 below the minimum version, 1 below the latest, 2 up to date or unknown.
  static inline engine::Resettable<int32_t> versionUpdate = 0;
};

}  // namespace game
