/*
 * Fetches one file over HTTP, checks it, saves it and reports the outcome once. StartDownload runs
 * DownloadFile as a routine on the manager; when the request ends, Finish passes the body to
 * SaveBody and the result to OnDownloadFinish, which tells the manager and then the listeners.
 * Stop ends the download without telling either, and finished_ keeps a late completion from
 * reporting.
 */
#include "content/update/download_loader.h"

#include <algorithm>

#include "content/update/downloads_manager.h"
#include "content/update/file_util.h"
#include "engine/data/files.h"
#include "engine/data/hash.h"
#include "engine/net/http_request.h"
#include "foundation/pv_log.h"

namespace game {

DownloadLoader::DownloadLoader(DownloadUrlInfo urlinfo, DownloadsManager* mana, float timeout)
    : manager(mana), CurDownloadUrlInfo(std::move(urlinfo)) {
  if (timeout > 0) {
    ExpectDownloadTime = timeout;
  } else {
    // The added 1 makes up for the integer division dropping the remainder. An unknown size of 0,
    // or a negative one, gives 1, which is then raised to at least MIN_DOWNLOAD_TIME.
    const int64_t bySize = std::max<int64_t>(CurDownloadUrlInfo.size, 0) / MIN_DOWNLOAD_SPEED + 1;
    ExpectDownloadTime = static_cast<float>(std::max<int64_t>(bySize, MIN_DOWNLOAD_TIME));
  }
}

void DownloadLoader::StartDownload() { manager->StartRoutine(DownloadFile(shared_from_this())); }

void DownloadLoader::InitWWW(const std::string& url, int32_t timeout) {
  curWWW = engine::HttpRequest::Get(url, timeout);
}

engine::Routine DownloadLoader::DownloadFile(std::shared_ptr<DownloadLoader> self) {
  // The frame keeps the loader alive. A stop aborts the request, which ends the wait.
  DownloadLoader* loader = self.get();
  loader->IsDownloading = true;
  loader->InitWWW(loader->CurDownloadUrlInfo.Url, loader->RequestTimeout());
  co_await loader->curWWW;
  loader->Finish();
}

void DownloadLoader::Finish() {
  if (!curWWW) return;  // stopped meanwhile
  if (curWWW->isNetworkError() || curWWW->isHttpError()) {
    PVLog::LogError("Download File Error : " + curWWW->error() +
                    ":info.CurDownloadUrlInfo.Url:" + CurDownloadUrlInfo.Url);
    OnDownloadFinish(false);
    return;
  }
  // Stays set through the checks and the write, so the job's isWriteFile can show it;
  // OnDownloadFinish clears it.
  isWriteFile = true;
  std::string why;
  if (!SaveBody(&why)) {
    PVLog::LogError("download file error : " + why);
    OnDownloadFinish(false);
    return;
  }
  OnDownloadFinish(true);
}

bool DownloadLoader::SaveBody(std::string* why) {
  const std::vector<uint8_t>& body = curWWW->bytes();
  const DownloadUrlInfo& info = CurDownloadUrlInfo;
  // A short body, a damaged file or a portal page must never replace a good file.
  if (info.size > 0 && static_cast<int64_t>(body.size()) != info.size) {
    *why = "size " + std::to_string(body.size()) + " instead of " + std::to_string(info.size) +
           " for " + info.Url;
    return false;
  }
  if (!info.md5.empty() && engine::Hash::Md5(body) != info.md5) {
    *why = "md5 mismatch for " + info.Url;
    return false;
  }
  if (info.SavePath.empty() || !FileUtil::SaveFile(info.SavePath, body)) {
    *why = "cannot write " + info.SavePath;
    return false;
  }
  return true;
}

float DownloadLoader::GetDownloadSize() const {
  if (!curWWW) return 0;
  const auto size = static_cast<float>(CurDownloadUrlInfo.size);
  if (curWWW->isDone()) {
    return curWWW->isNetworkError() || curWWW->isHttpError() ? 0.0f : size;
  }
  return curWWW->progress() * size;
}

void DownloadLoader::OnDownloadFinish(bool Issuccess) {
  if (finished_) return;
  finished_ = true;
  isWriteFile = false;
  // Keeps the loader alive while the manager and the callbacks let go of their shares.
  auto keep = shared_from_this();
  manager->OnComplete(CurDownloadUrlInfo.Url, this);
  // Done before the callbacks, so a job that reads its progress there no longer counts this
  // request as running.
  Dispose();
  auto callbacks = std::move(onComplete);
  onComplete.clear();
  for (auto& callback : callbacks) {
    if (callback) callback(this, Issuccess);
  }
}

void DownloadLoader::Stop() {
  // The abort wakes the waiting routine, and the cleared curWWW makes Finish return at once.
  Dispose();
  IsDownloading = false;
  finished_ = true;
  onComplete.clear();
}

void DownloadLoader::Dispose() {
  if (curWWW) curWWW->Abort();
  curWWW.reset();
}

}  // namespace game
