#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
class HttpRequest;
}

namespace game {

class DownloadsManager;

// One file to fetch. When the record gives them, the size (above 0) and the MD5 (not
// empty) must match the body before it replaces anything at SavePath.
struct DownloadUrlInfo {
  std::string Url;
  std::string SavePath;
  int64_t size = 0;
  std::string md5;
};

// The download of one URL, shared by every job that asks for it.
class DownloadLoader : public std::enable_shared_from_this<DownloadLoader> {
 public:
  static constexpr int32_t MIN_DOWNLOAD_SPEED = 5120;  // bytes per second assumed at least
  static constexpr int32_t MIN_DOWNLOAD_TIME = 30;     // seconds at least

  using Callback = std::function<void(DownloadLoader*, bool)>;

  DownloadLoader(DownloadUrlInfo urlinfo, DownloadsManager* mana, float timeout);

  // Starts the routine on the scheduler's object.
  void StartDownload();
  // Bytes so far (0 for a file of unknown size).
  float GetDownloadSize() const;
  void AddComplete(Callback callback) { onComplete.push_back(std::move(callback)); }
  void OnDownloadFinish(bool Issuccess);
  void InitWWW(const std::string& url, int32_t timeout);
  // Releases the request and drops the callbacks.
  void Stop();
  void Dispose();
  // Whole seconds the request may take.
  int32_t RequestTimeout() const { return static_cast<int32_t>(ExpectDownloadTime) + 1; }

  DownloadsManager* manager = nullptr;
  DownloadUrlInfo CurDownloadUrlInfo;
  std::vector<Callback> onComplete;
  bool IsDownloading = false;
  std::shared_ptr<engine::HttpRequest> curWWW;
  float ExpectDownloadTime = 0;
  bool IsComplete = false;
  bool isWriteFile = false;

 private:
  static engine::Routine DownloadFile(std::shared_ptr<DownloadLoader> self);
  // The body matches the record and is in place at SavePath; else the failure's text.
  bool SaveBody(std::string* why);
  void Finish();
  bool finished_ = false;
};

}  // namespace game
