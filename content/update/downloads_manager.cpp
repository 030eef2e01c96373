/*
 * Shares one download among the jobs that ask for the same URL and starts waiting downloads in
 * arrival order. A request makes a job and ties it to the loader cached for its URL, or to a new
 * one that also joins the queue. Update starts queued loaders while slots are free, and OnComplete
 * gives a slot back and drops the loader, so a later request fetches again.
 */
#include "content/update/downloads_manager.h"

#include <algorithm>

#include "engine/net/http_request.h"
#include "foundation/game_define.h"

namespace game {

void DownloadsManager::Awake() { engine::InstallHttpPolling(); }

void DownloadsManager::Start() { AllMaxThreadCount = GameDefine::GetDownloadThread(); }

void DownloadsManager::Update() {
  while (CurUseThreadCount < AllMaxThreadCount && !CurNeedDownloadQueue.empty()) {
    auto loader = CurNeedDownloadQueue.front();
    CurNeedDownloadQueue.pop_front();
    ++CurUseThreadCount;
    loader->StartDownload();
  }
}

std::shared_ptr<DownloadHelper> DownloadsManager::GetNewDownload() {
  auto job = std::make_shared<DownloadHelper>(this);
  EnableList.push_back(job);
  return job;
}

std::shared_ptr<DownloadLoader> DownloadsManager::LoaderFor(const DownloadUrlInfo& info,
                                                            float timeout) {
  // The first request for a URL fixes the save path, size, MD5 and time-out; later ones join that
  // download as it stands.
  auto it = CacheDownloadLoaders.find(info.Url);
  if (it != CacheDownloadLoaders.end()) return it->second;
  auto loader = std::make_shared<DownloadLoader>(info, this, timeout);
  CacheDownloadLoaders[info.Url] = loader;
  CurNeedDownloadQueue.push_back(loader);
  return loader;
}

std::shared_ptr<DownloadHelper> DownloadsManager::DownloadAsset(
    const std::string& ID, const std::string& url, const std::string& savePath,
    std::function<void(bool)> onFinished, float timeout, int64_t size, const std::string& md5) {
  auto job = GetNewDownload();
  const DownloadUrlInfo info{url, savePath, size, md5};
  job->Init(ID, info, std::move(onFinished));
  job->addDependLoader(LoaderFor(info, timeout));
  return job;
}

std::shared_ptr<DownloadHelper> DownloadsManager::DownloadAsset(
    const std::string& ID, const std::vector<DownloadUrlInfo>& urlList, int64_t downloadSize,
    std::function<void(bool)> onFinished) {
  auto job = GetNewDownload();
  job->Init(ID, urlList, downloadSize, std::move(onFinished));
  for (const DownloadUrlInfo& info : urlList) job->addDependLoader(LoaderFor(info, 0));
  if (urlList.empty()) {
    // Nothing to fetch: the job is done, and done well.
    job->IsFinishDown = true;
    job->IsDownloadSuccess = true;
    // The job leaves EnableList before its callback runs, and the callback runs before the caller
    // has received the job.
    RecoveryDownload(job.get());
    if (auto callback = std::move(job->mCurDownloadDelegate)) callback(true);
    job->mCurDownloadDelegate = nullptr;
  }
  return job;
}

void DownloadsManager::StopAllDownload() {
  StopAllRoutines();
  for (auto& [url, loader] : CacheDownloadLoaders) loader->Stop();
  CacheDownloadLoaders.clear();
  CurNeedDownloadQueue.clear();
  // The loop walks a copy because RecoveryDownload erases from EnableList, which would invalidate
  // the iteration if a job left the list while stopping.
  auto jobs = EnableList;
  for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) (*it)->Stop();
  EnableList.clear();
  CurUseThreadCount = 0;
}

void DownloadsManager::RecoveryDownload(DownloadHelper* job) {
  std::erase_if(EnableList, [job](const auto& j) { return j.get() == job; });
}

void DownloadsManager::OnComplete(const std::string& url, const DownloadLoader* loader) {
  // A completion arriving after StopAllDownload has zeroed the count leaves it at 0, not -1.
  CurUseThreadCount = std::max(CurUseThreadCount - 1, 0);
  auto it = CacheDownloadLoaders.find(url);
  // A late finish of an old loader must not evict a newer one cached under the same URL; a null
  // loader matches whichever is there.
  if (it != CacheDownloadLoaders.end() && (loader == nullptr || it->second.get() == loader)) {
    CacheDownloadLoaders.erase(it);
  }
}

float DownloadsManager::GetAllDownloadSize() const {
  float size = 0;
  for (const auto& job : EnableList) size += job->GetDownloadSize();
  return size;
}

}  // namespace game
