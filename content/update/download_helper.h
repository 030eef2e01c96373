#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/update/download_loader.h"

namespace game {

class DownloadsManager;

// One download job over one or more files, with one completion callback.
class DownloadHelper : public std::enable_shared_from_this<DownloadHelper> {
 public:
  explicit DownloadHelper(DownloadsManager* manager) : manager_(manager) {}

  // Single file: the size (0 when unknown) sets NeedDownloadSize.
  void Init(const std::string& ID, const DownloadUrlInfo& info, std::function<void(bool)> callback);
  void Init(const std::string& ID, const std::vector<DownloadUrlInfo>& urlList,
            int64_t downloadSize, std::function<void(bool)> callback);

  // Bytes so far: the files that arrived plus the running downloads' share.
  float GetDownloadSize() const;
  // 0 to 1; 0 while the total is unknown.
  float GetDownloadProgress() const;
  bool isWriteFile() const;
  // No callback any more, flags false, out of the scheduler's list; downloads go on.
  void Stop();
  void AddListener(std::function<void(bool)> callback);
  void addDependLoader(const std::shared_ptr<DownloadLoader>& loader);
  void OnDownLoadFile(DownloadLoader* loader, bool isSuccess);
  int64_t AlreadyDownloadSize() const { return mAlreadyDownloadSize; }

  std::function<void(bool)> mCurDownloadDelegate;
  int64_t mAlreadyDownloadSize = 0;
  float NeedDownloadSize = 0;
  std::vector<DownloadUrlInfo> mDownloadUrlList;
  std::vector<DownloadUrlInfo> mFinishUrlList;
  std::vector<DownloadUrlInfo> mErrorUrlList;
  bool IsFinishDown = false;
  bool IsDownloadSuccess = false;
  std::string SourceID;
  std::vector<std::shared_ptr<DownloadLoader>> DependLoaders;

 private:
  DownloadsManager* manager_;
};

}  // namespace game
