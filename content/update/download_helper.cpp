/*
 * Follows one download job over several files and reports a single result. Init records the files
 * and the total size, addDependLoader subscribes to each loader, and every loader that ends calls
 * OnDownLoadFile, which shortens the pending list. When that list is empty the job leaves the
 * manager and calls back; one failed file fails the job, but only after the others have ended.
 */
#include "content/update/download_helper.h"

#include <algorithm>

#include "content/update/downloads_manager.h"
#include "foundation/pv_log.h"

namespace game {

void DownloadHelper::Init(const std::string& ID, const DownloadUrlInfo& info,
                          std::function<void(bool)> callback) {
  Init(ID, std::vector<DownloadUrlInfo>{info}, info.size, std::move(callback));
}

void DownloadHelper::Init(const std::string& ID, const std::vector<DownloadUrlInfo>& urlList,
                          int64_t downloadSize, std::function<void(bool)> callback) {
  SourceID = ID;
  mAlreadyDownloadSize = 0;
  NeedDownloadSize = static_cast<float>(downloadSize);
  IsFinishDown = false;
  IsDownloadSuccess = false;
  mDownloadUrlList = urlList;
  // Despite its name this list holds the files still pending: it starts full and loses an entry
  // per completion.
  mFinishUrlList = urlList;
  mErrorUrlList.clear();
  mCurDownloadDelegate = std::move(callback);
}

float DownloadHelper::GetDownloadSize() const {
  float size = static_cast<float>(mAlreadyDownloadSize);
  for (const auto& loader : DependLoaders) {
    // Ended loaders have left DependLoaders, so nothing is counted twice: 300 bytes arrived plus
    // half of a running 400 gives 500.
    if (loader->IsDownloading && loader->curWWW) size += loader->GetDownloadSize();
  }
  return size;
}

float DownloadHelper::GetDownloadProgress() const {
  return NeedDownloadSize > 0 ? GetDownloadSize() / NeedDownloadSize : 0.0f;
}

bool DownloadHelper::isWriteFile() const {
  return std::any_of(DependLoaders.begin(), DependLoaders.end(),
                     [](const auto& loader) { return loader->isWriteFile; });
}

void DownloadHelper::Stop() {
  IsFinishDown = false;
  IsDownloadSuccess = false;
  mCurDownloadDelegate = nullptr;
  if (manager_ != nullptr) manager_->RecoveryDownload(this);
}

void DownloadHelper::AddListener(std::function<void(bool)> callback) {
  if (!callback) return;
  if (!mCurDownloadDelegate) {
    mCurDownloadDelegate = std::move(callback);
    return;
  }
  // Listeners run in the order they were added and must be added before the last file ends.
  mCurDownloadDelegate = [first = std::move(mCurDownloadDelegate),
                          second = std::move(callback)](bool ok) {
    first(ok);
    second(ok);
  };
}

void DownloadHelper::addDependLoader(const std::shared_ptr<DownloadLoader>& loader) {
  DependLoaders.push_back(loader);
  // The job owns the loader and the loader owns this callback, so a shared pointer here would make
  // a cycle that is never freed.
  std::weak_ptr<DownloadHelper> weak = shared_from_this();
  loader->AddComplete([weak](DownloadLoader* done, bool ok) {
    if (auto self = weak.lock()) self->OnDownLoadFile(done, ok);
  });
}

void DownloadHelper::OnDownLoadFile(DownloadLoader* loader, bool isSuccess) {
  auto keep = shared_from_this();
  const std::string& url = loader->CurDownloadUrlInfo.Url;
  if (!isSuccess) {
    PVLog::LogWarning("Download Fail=" + url);
    mErrorUrlList.push_back(loader->CurDownloadUrlInfo);
  }
  auto it = std::find_if(DependLoaders.begin(), DependLoaders.end(),
                         [loader](const auto& l) { return l.get() == loader; });
  if (it != DependLoaders.end()) {
    DependLoaders.erase(it);
    if (isSuccess) mAlreadyDownloadSize += loader->CurDownloadUrlInfo.size;
  }
  auto finish = std::find_if(mFinishUrlList.begin(), mFinishUrlList.end(),
                             [&url](const DownloadUrlInfo& info) { return info.Url == url; });
  if (finish != mFinishUrlList.end()) mFinishUrlList.erase(finish);
  if (mFinishUrlList.empty() && !IsFinishDown) {
    // The flags are set before the callback, so a callback that reads the job sees them.
    IsFinishDown = true;
    IsDownloadSuccess = mErrorUrlList.empty();
    if (manager_ != nullptr) manager_->RecoveryDownload(this);
    // Taken out before the call, so a callback that sets a new listener on this job does not
    // destroy the function being run.
    auto callback = std::move(mCurDownloadDelegate);
    mCurDownloadDelegate = nullptr;
    if (callback) callback(IsDownloadSuccess);
  }
}

}  // namespace game
