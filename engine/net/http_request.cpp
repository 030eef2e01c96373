/*
 * Runs downloads over libcurl's multi interface without blocking the frame loop. Get sets up a
 * transfer and hands it to the shared poller; PollAll moves the transfers along, notes in the
 * pending fields how each one ended, and in a later frame calls Finish, which publishes the result
 * and runs the callback. The poller holds weak references, so the caller must keep the returned
 * pointer, or the destructor aborts the transfer. Nothing here locks, so requests belong on the
 * thread that polls.
 */
#include "engine/net/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Appends one chunk to the body. libcurl takes a return value other than the chunk's size as a
// failed write, so the full n is returned.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<std::vector<uint8_t>*>(user);
  const size_t n = size * count;
  request->insert(request->end(), reinterpret_cast<uint8_t*>(data),
                  reinterpret_cast<uint8_t*>(data) + n);
  return n;
}

// Points into the request's own fields, which stay put because the request lives on the heap and
// cannot be copied.
struct WriteContext {
  std::vector<uint8_t>* body;
  bool* tooLarge;
};

}  // namespace

// Writes go through the request itself so the body cap is checked on every chunk.
static size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto* context = static_cast<WriteContext*>(user);
  const size_t n = size * count;
  // Checked before anything is appended, so the body cannot grow past the cap; a body of exactly
  // kMaxBodyBytes (536870912) still passes. The flag lets PollAll tell this case from other write
  // errors.
  if (static_cast<int64_t>(context->body->size() + n) > HttpRequest::kMaxBodyBytes) {
    *context->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  return WriteBody(data, size, count, context->body);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, int32_t timeoutSeconds) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->url_ = url;
  HttpPoller& poller = HttpPoller::Shared();
  request->startPoll_ = poller.CurrentFrame();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    // A failed setup still goes through the poller, so the caller learns of it in a later frame
    // like any other failure.
    request->pendingResult_ = HttpResult::ConnectionError;
    request->pendingError_ = "Cannot create request";
    request->transferEnded_ = true;
    poller.Add(request);
    return request;
  }
  request->easy_ = easy;
  auto* context = new WriteContext{&request->body_, &request->tooLarge_};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, context);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteChunk);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, context);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Redirects may lead to http and https but not to file, so a server's answer cannot turn the
  // request into a read of a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  }
  poller.Add(request);
  return request;
}

HttpRequest::~HttpRequest() { Abort(); }

float HttpRequest::progress() const {
  if (result_ == HttpResult::Success) return 1.0f;
  if (expectedBytes_ <= 0) return 0.0f;
  const double fraction = static_cast<double>(body_.size()) / static_cast<double>(expectedBytes_);
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

// The order matters: the handle leaves the multi before its cleanup, and the context goes last
// because the handle's write callback uses it. The result is set directly, not through Finish, so
// onDone does not run.
void HttpRequest::Abort() {
  if (easy_ != nullptr) {
    HttpPoller::Shared().Remove(this);
    CURL* easy = static_cast<CURL*>(easy_);
    WriteContext* context = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&context));
    curl_easy_cleanup(easy);
    delete context;
    easy_ = nullptr;
  } else {
    HttpPoller::Shared().Remove(this);
  }
  if (result_ == HttpResult::InProgress) {
    result_ = HttpResult::ConnectionError;
    error_ = "Request aborted";
  }
}

void HttpRequest::Finish(HttpResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  if (onDone_) {
    // Moved out first, so the handler runs once and may install another without destroying the
    // function being executed. result_ is already set, so isDone() is true inside it.
    auto onDone = std::move(onDone_);
    onDone_ = nullptr;
    onDone(*this);
  }
}

HttpPoller& HttpPoller::Shared() {
  static HttpPoller poller;
  return poller;
}

HttpPoller::HttpPoller() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

HttpPoller::~HttpPoller() {
  // Requests still alive at exit keep their easy handles; the multi goes first.
  for (auto& weak : requests_) {
    if (auto request = weak.lock(); request && request->easy_) {
      curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    }
  }
  requests_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

int64_t HttpPoller::CurrentFrame() const { return frameSource_ ? frameSource_() : polls_; }

void HttpPoller::Add(const std::shared_ptr<HttpRequest>& request) {
  requests_.push_back(request);
  if (request->easy_ != nullptr) {
    curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
  }
}

void HttpPoller::Remove(HttpRequest* request) {
  if (multi_ == nullptr) return;
  if (request->easy_ != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
  }
  std::erase_if(requests_, [request](const std::weak_ptr<HttpRequest>& weak) {
    // During a request's destructor lock() already fails, so its entry is swept as expired.
    auto locked = weak.lock();
    return !locked || locked.get() == request;
  });
}

void HttpPoller::PollAll() {
  ++polls_;
  const int64_t frame = CurrentFrame();
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);

  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    for (auto& weak : requests_) {
      auto request = weak.lock();
      if (!request || request->easy_ != easy) continue;
      const CURLcode code = message->data.result;
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      request->responseCode_ = status;
      request->transferEnded_ = true;
      if (code != CURLE_OK) {
        request->pendingResult_ = HttpResult::ConnectionError;
        // Tested first, since libcurl reports the refused chunk as just a write error.
        if (request->tooLarge_) {
          request->pendingError_ = "Body too large";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
          request->pendingError_ = "Request timeout";
        } else {
          request->pendingError_ =
              request->curlError_[0] != 0 ? request->curlError_ : curl_easy_strerror(code);
        }
      } else if (status >= 400) {
        request->pendingResult_ = HttpResult::ProtocolError;
        request->pendingError_ = "HTTP/1.1 " + std::to_string(status);
      } else {
        request->pendingResult_ = HttpResult::Success;
      }
      break;
    }
  }

  // Progress and delivery. Work on a snapshot: callbacks may start or drop requests.
  std::vector<std::shared_ptr<HttpRequest>> snapshot;
  snapshot.reserve(requests_.size());
  for (auto& weak : requests_) {
    if (auto request = weak.lock()) snapshot.push_back(std::move(request));
  }
  for (auto& request : snapshot) {
    if (request->easy_ != nullptr && request->expectedBytes_ < 0) {
      curl_off_t length = -1;
      curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                        &length);
      if (length >= 0) request->expectedBytes_ = length;
    }
    // isDone() also skips a request that an earlier callback in this loop aborted.
    if (!request->transferEnded_ || request->isDone()) continue;
    // With a frame source, a request started in frame 10 is delivered in frame 11 at the earliest.
    // Without one, a request made after poll 5 has startPoll_ 5; poll 6 may still belong to the
    // same frame, so it waits for poll 7.
    const bool later =
        frameSource_ ? frame > request->startPoll_ : frame >= request->startPoll_ + 2;
    if (!later) continue;
    if (request->easy_ != nullptr) {
      curl_multi_remove_handle(multi, static_cast<CURL*>(request->easy_));
    }
    // Dropped from the list before Finish, so the callback sees InFlight() without it. The easy
    // handle stays allocated until Abort, which the destructor calls.
    std::erase_if(requests_, [&request](const std::weak_ptr<HttpRequest>& weak) {
      auto locked = weak.lock();
      return !locked || locked == request;
    });
    request->Finish(request->pendingResult_, std::move(request->pendingError_));
  }
}

void PollHttp() { HttpPoller::Shared().PollAll(); }

void InstallHttpPolling() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  HttpPoller::Shared().SetFrameSource([] { return Time::FrameCount(); });
  Runtime::Get().AddSystem(Phase::Early, [] { PollHttp(); });
}

std::string UrlEncodePath(std::string_view path) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 from giving a negative index: a space becomes %20, and the
  // byte 0xC3 becomes %C3.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

std::string FileUrl(const std::string& path) { return "file://" + UrlEncodePath(path); }

}  // namespace engine
