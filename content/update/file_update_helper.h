#pragma once
// The content-update service: the start-up profile load, the content-server address layout,
// the local folders of the update, and the bundle download jobs the resource facade starts.
//
// A profile load (LoadProfile) goes: the configuration document (fetched, else the copy on the
// device, else the packaged one, else the built-in values) → the data version and the upgrade
// verdict → the bundle dependency file brought up to date and read → the design-table bundle
// "Data" brought up to date and loaded → the design tables. It reports false only when the
// "Data" bundle could not be downloaded; every other failure falls back to what the device has.
//
// What a broken server cannot do: a download that does not read (a configuration document that
// is no document, a dependency bundle that holds no index, a bundle whose size or MD5 differs
// from its record) never replaces the file on the device; a data version that is no plain
// token is never used; after a failed dependency download the index on the device and the
// addresses of its own data version stay together. Content addresses are HTTPS (plain HTTP
// only on this machine's loopback, for the test server).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/core/routine.h"
#include "foundation/singleton.h"

namespace game {

struct AssetBundleData;
struct ConfigData;
class DownloadHelper;

class FileUpdateHelper : public SingletonDontDestory<FileUpdateHelper> {
 public:
  // The profile load; onLoaded(true) once the design tables are read, onLoaded(false) after a
  // failed download of the "Data" bundle. A new call supersedes a running one.
  void LoadProfile(std::function<void(bool)> onLoaded);
  // Hooks with nothing to do; the start-up calls the first after the language loads.
  void CheckCacheFileInfo() {}
  void CheckSlotInfo() {}

  // The steps of the profile load, in their order.
  // Whether this start fetches the document (every start does, as nothing writes "ConfigTime").
  bool NeedCheckConfigData();
  // The configuration is taken; the load goes on with the dependency file.
  void OnConfigDataReceived(const ConfigData& config);
  // The data version for this app version, with the A/B groups drawn or kept (stored).
  std::string GetDataVersion(const ConfigData& config);
  // The app's key with the built-in test "FindCat1.22" applied ("1.22" → "1.22_A" or "_B").
  std::string CheckLocalAB(const std::string& gamev);
  // 0 below the document's minimum app version, 1 below its latest, else 2.
  static int32_t CheckNeedUpgradeClient(const ConfigData& config, const std::string& appVersion);
  // Whether the file at path must come from the server for the chosen data version. A copy
  // of another version goes when no fetch follows (the packaged content serves); with a fetch
  // it stays until its replacement has arrived.
  bool CheckDownloadNewData(const std::string& path);
  void ContinueUpdateFile();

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
  // Packaged folder, "/", "AssetBundles"; a packaged file's path.
  static std::string BundleStreamPath();
  static std::string GetApkDataUrl(const std::string& folderPath, const std::string& fileName);
  // The local file of a record: BundleSavePath() and FolderPathName, or empty text when the
  // name would leave the folder.
  static std::string BundleLocalPath(const AssetBundleData& data);

  // The content root, worked out once (HTTPS; see the header's note).
  const std::string& ServerUrl();
  const std::string& GetmServerURL() { return ServerUrl(); }
  std::string mServerConfigUrl();
  std::string mServerResUrl();
  // The address of a record's bundle, its path segments percent-encoded.
  std::string BundleUrl(const AssetBundleData& data);
  static std::string GetShareUrl() { return ShareUrl; }

  // A version text as a plain token ([0-9A-Za-z._-], no "..", at most 32 characters).
  static bool IsPlainVersionToken(const std::string& version);

  // Settings. The content host; the root adds "/Quillory" (release) or "/QuilloryTest" (local
  // test).
  static constexpr const char* kDefaultContentHost = "https://content.spyglass-game.net";
  static inline engine::Resettable<std::string> ContentHost = kDefaultContentHost;
  static inline engine::Resettable<std::string> ShareUrl = "https://spyglass-game.net/share";
  static inline engine::Resettable<std::string> PrivacyURL = "https://spyglass-game.net/privacy";

  static constexpr const char* BundleSaveDirName = "AssetBundles";
  static constexpr const char* UpdateFileName = "updatefilesbin.txt.ab";
  static constexpr const char* UpdateFolderName = "/UpdateInfo";
  static constexpr const char* DataBundleName = "Data";
  static constexpr const char* ConfigName = "GameConfig.json";
  // Stored: the data version of the dependency file downloaded into the data folder.
  static constexpr const char* kIndexVersionKey = "UpdateFileVersion";
  // Seconds the start-up waits for the document before it goes on with the copy it has.
  static constexpr float kConfigWaitSeconds = 5;
  static constexpr int32_t kConfigTimeoutSeconds = 15;

  std::string mServerUrl;
  std::string mServerResRoot = "/Android/RES";
  std::string mServerConfigRoot = "/Android";
  std::string mServerDataVersion;
  std::function<void(bool)> onDataBundleLoaded;
  // From the configuration's arrival until a download of this load fails: whether the chosen
  // data version is stored at the end.
  bool needUpgradeData = false;
  std::shared_ptr<DownloadHelper> curConfigDownloadhelp;
  bool isHavaLoadConfig = false;
  // 0 below the minimum version, 1 below the latest, 2 up to date or unknown.
  static inline engine::Resettable<int32_t> versionUpdate = 0;

 private:
  // A callback of the load `generation` still belongs to the running load.
  bool Current(uint64_t generation) const { return generation == loadGeneration_; }
  void OnConfigDownloaded(uint64_t generation, bool ok);
  void LoadConfigData(uint64_t generation, bool isSuccess);
  engine::Routine ReadConfigText(uint64_t generation);
  void ChooseConfig(const std::optional<std::string>& text);
  void OnUpdateFileDownloaded(uint64_t generation, bool ok);
  void OnUpdateFileDone(bool ok);
  void CheckDataBundle();
  void OnDataDownloadFinish(bool ok);
  // The data version of the dependency file the bundle manager reads now.
  std::string IndexVersionOnDevice();
  void Report(bool ok);

  uint64_t loadGeneration_ = 0;
};

}  // namespace game
