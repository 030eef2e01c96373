#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/update/download_helper.h"
#include "content/update/download_loader.h"
#include "foundation/singleton.h"

namespace game {

// Fetches files from the content server into the data folder: one download per URL,
// first come first served, at most AllMaxThreadCount at once, all on the main thread.
class DownloadsManager : public SingletonDontDestory<DownloadsManager> {
 public:
  // Single file. timeout in seconds; 0 or less follows the size (0 when unknown).
  std::shared_ptr<DownloadHelper> DownloadAsset(const std::string& ID, const std::string& url,
                                                const std::string& savePath,
                                                std::function<void(bool)> onFinished, float timeout,
                                                int64_t size = 0, const std::string& md5 = "");
  // A list of files with their total size; every file's time-out follows its size.
  std::shared_ptr<DownloadHelper> DownloadAsset(const std::string& ID,
                                                const std::vector<DownloadUrlInfo>& urlList,
                                                int64_t downloadSize,
                                                std::function<void(bool)> onFinished);
  void StopAllDownload();
  void RecoveryDownload(DownloadHelper* job);
  // One download fewer in flight; the URL's download leaves the cache.
  void OnComplete(const std::string& url, const DownloadLoader* loader = nullptr);
  std::shared_ptr<DownloadHelper> GetNewDownload();
  float GetAllDownloadSize() const;

  int32_t AllMaxThreadCount = 5;
  int32_t CurUseThreadCount = 0;
  std::vector<std::shared_ptr<DownloadHelper>> EnableList;
  std::map<std::string, std::shared_ptr<DownloadLoader>> CacheDownloadLoaders;
  std::deque<std::shared_ptr<DownloadLoader>> CurNeedDownloadQueue;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<DownloadLoader> LoaderFor(const DownloadUrlInfo& info, float timeout);
};

}  // namespace game
