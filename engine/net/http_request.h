#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a request ended. A time-out, a refused connection, a cut-off body or a missing
// file are connection errors; an answer with an HTTP status of 400 or more is a
// protocol error (its status and body are kept).
enum class HttpResult : int32_t {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,
  ProtocolError = 3
};

class HttpPoller;

// One GET in flight, driven by the shared poller on the main thread. Addresses are
// "http://", "https://" or "file://" (a file of the packaged folder, say). A request
// never finishes in the frame it starts.
class HttpRequest {
 public:
  // Starts a GET. timeoutSeconds bounds the whole request; 0 or less means no bound.
  static std::shared_ptr<HttpRequest> Get(const std::string& url, int32_t timeoutSeconds);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // State
  bool isDone() const { return result_ != HttpResult::InProgress; }
  HttpResult result() const { return result_; }
  bool isNetworkError() const { return result_ == HttpResult::ConnectionError; }
  bool isHttpError() const { return result_ == HttpResult::ProtocolError; }
  int64_t responseCode() const { return responseCode_; }
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }

  // Body (what has arrived so far; the whole body once done)
  const std::vector<uint8_t>& bytes() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // 0 to 1 while running (0 while the size is unknown), 1 once successful.
  float progress() const;
  int64_t receivedBytes() const { return static_cast<int64_t>(body_.size()); }

  // Stops the transfer; a request that was not done ends as a connection error
  // "Request aborted". Dropping the last reference aborts too.
  void Abort();

  // Called once, from the poll that finishes the request.
  void SetOnDone(std::function<void(HttpRequest&)> onDone) { onDone_ = std::move(onDone); }

  // Bodies above this many bytes end the request as a connection error.
  static constexpr int64_t kMaxBodyBytes = int64_t{512} * 1024 * 1024;

 private:
  friend class HttpPoller;
  HttpRequest() = default;
  void Finish(HttpResult result, std::string error);

  std::string url_;
  void* easy_ = nullptr;  // CURL*
  HttpResult result_ = HttpResult::InProgress;
  int64_t responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> body_;
  int64_t expectedBytes_ = -1;
  bool tooLarge_ = false;
  int64_t startPoll_ = 0;  // frame (or poll) the request started in
  bool transferEnded_ = false;
  HttpResult pendingResult_ = HttpResult::InProgress;
  std::string pendingError_;
  std::function<void(HttpRequest&)> onDone_;
  char curlError_[256] = {0};
};

// The one poller all requests share. The frame loop calls PollAll() once a frame.
class HttpPoller {
 public:
  static HttpPoller& Shared();
  void PollAll();
  size_t InFlight() const { return requests_.size(); }
  // A frame counter (the frame loop's frame count); without one each PollAll is a frame.
  void SetFrameSource(std::function<int64_t()> frameSource) {
    frameSource_ = std::move(frameSource);
  }

 private:
  friend class HttpRequest;
  HttpPoller();
  ~HttpPoller();
  int64_t CurrentFrame() const;
  void Add(const std::shared_ptr<HttpRequest>& request);
  void Remove(HttpRequest* request);

  void* multi_ = nullptr;  // CURLM*
  int64_t polls_ = 0;
  std::function<int64_t()> frameSource_;
  std::vector<std::weak_ptr<HttpRequest>> requests_;
};

// Polls the shared poller (one call per frame).
void PollHttp();
// Registers PollHttp as an early frame-loop system, timed by the frame count (once).
void InstallHttpPolling();

// "file://" address of a local path, percent-encoded.
std::string FileUrl(const std::string& path);
// Percent-encodes every byte of a path except unreserved characters and '/'.
std::string UrlEncodePath(std::string_view path);

}  // namespace engine
