#include "content/update/file_update_helper.h"

#include "content/bundles/asset_bundle_data.h"
#include "content/native/platform.h"
#include "content/update/download_helper.h"
#include "content/update/downloads_manager.h"
#include "engine/core/console.h"
#include "engine/data/files.h"

namespace game {

namespace {

std::string EncodeSegments(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string FileUpdateHelper::BundleSavePath() {
  return engine::Files::DataFolder().string() + "/" + BundleSaveDirName;
}

std::string FileUpdateHelper::UpdateFileSavePath() {
  return engine::Files::DataFolder().string() + UpdateFolderName;
}

std::string FileUpdateHelper::BundleLocalPath(const AssetBundleData& data) {
  auto joined = engine::Files::SafeJoin(BundleSavePath(), data.FolderPathName);
  if (!joined || data.FolderPathName.empty()) {
    engine::Console::Error("Bundle path leaves the bundle folder: " + data.FolderPathName);
    return {};
  }
  return joined->string();
}

const std::string& FileUpdateHelper::ServerUrl() {
  if (mServerUrl.empty()) {
    std::string root = ContentHost.get() + (UseTestRoot ? "/QuilloryTest" : "/Quillory");
    if (Platform::GetAPILevel() <= 20) {
      for (size_t at = root.find("https"); at != std::string::npos; at = root.find("https", at))
        root.replace(at, 5, "http");
    }
    mServerUrl = root;
  }
  return mServerUrl;
}

std::string FileUpdateHelper::mServerConfigUrl() { return ServerUrl() + mServerConfigRoot; }

std::string FileUpdateHelper::mServerResUrl() {
  return ServerUrl() + mServerResRoot + "_" + mServerDataVersion;
}

std::string FileUpdateHelper::BundleUrl(const AssetBundleData& data) {
  return mServerResUrl() + "/" + BundleSaveDirName + "/" + EncodeSegments(data.FolderPathName);
}

std::shared_ptr<DownloadHelper> FileUpdateHelper::StartDownload(
    const std::string& source, const std::vector<AssetBundleData*>& assetdata, bool,
    std::function<void(bool)> onComplete) {
  std::vector<DownloadUrlInfo> entries;
  int64_t total = 0;
  for (const AssetBundleData* data : assetdata) {
    if (!data) continue;
    std::string savePath = BundleLocalPath(*data);
    if (savePath.empty()) continue;
    entries.push_back({BundleUrl(*data), savePath, data->size, data->md5});
    total += data->size;
  }
  return DownloadsManager::Instance()->DownloadAsset(source, entries, total, std::move(onComplete));
}

std::shared_ptr<DownloadHelper> FileUpdateHelper::StartDownload(
    const std::string& sourceid, const AssetBundleData* assetdata, bool,
    std::function<void(bool)> onComplete) {
  if (!assetdata) return nullptr;
  std::string savePath = BundleLocalPath(*assetdata);
  if (savePath.empty()) {
    if (onComplete) onComplete(false);
    return nullptr;
  }
  return DownloadsManager::Instance()->DownloadAsset(sourceid, BundleUrl(*assetdata), savePath,
                                                     std::move(onComplete), 0, assetdata->size,
                                                     assetdata->md5);
}

}  // namespace game
