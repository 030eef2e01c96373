/*
 * Serves the files under one root directory over HTTP on the loopback address, and can spoil the
 * answer for chosen paths with errors, delays, altered bytes or broken transfers. Start binds a
 * free port, then runs one thread for the listen loop and a watchdog that ends it once the
 * lifetime has passed. Request handlers run on the server's own threads, so the fault rules, the
 * request counts and the stop flag share one mutex. Stop wakes sleeping handlers and the watchdog
 * through the condition variable, then joins both threads.
 */
#include "tools/content_server.h"

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tools {
namespace {

namespace fs = std::filesystem;

// The file under root for a request path, or empty when the path leaves root.
std::string ResolveUnder(const std::string& root, const std::string& requestPath) {
  if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos) {
    return {};
  }
  // Normalising first lets harmless dots through: "/a/../b.bin" becomes "b.bin", while "/../b.bin"
  // keeps its ".." and is refused below. A bare "/" ends up empty and is answered with 404.
  fs::path relative = fs::path(requestPath).relative_path().lexically_normal();
  if (relative.empty()) return {};
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  return (fs::path(root) / relative).string();
}

bool ReadAll(const std::string& path, std::string* out) {
  std::error_code ec;
  // Directories and missing paths fail here, and the error_code overload reports failure without
  // throwing. On false, out is left untouched.
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream data;
  data << in.rdbuf();
  *out = data.str();
  return true;
}

}  // namespace

ContentServer::ContentServer(std::string root, std::chrono::seconds lifetime)
    : root_(std::move(root)), lifetime_(lifetime) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start() {
  server_ = std::make_unique<httplib::Server>();
  server_->set_keep_alive_max_count(
      1);  // close after each answer: Stop() never waits on keep-alives
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.path;
    // FaultFor returns a copy, so a later SetFault or ClearFaults does not change a request
    // already under way.
    const FaultRule rule = FaultFor(path);
    {
      std::lock_guard lock(mutex_);
      // Counted before any fault applies, so failed and cut-off answers count too.
      ++counts_[path];
    }
    if (rule.fault == Fault::NotFound) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    if (rule.fault == Fault::ServerError) {
      response.status = 500;
      response.set_content("server error", "text/plain");
      return;
    }
    if (rule.fault == Fault::Slow && rule.delayMs > 0) {
      std::unique_lock lock(mutex_);
      // Waiting on the signal rather than sleeping lets Stop() end a long delay early. The mutex
      // is released during the wait, so other requests proceed.
      stopSignal_.wait_for(lock, std::chrono::milliseconds(rule.delayMs),
                           [this] { return stopping_; });
      if (stopping_) return;
    }
    std::string body;
    const std::string file = ResolveUnder(root_, path);
    if (file.empty() || !ReadAll(file, &body)) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    if (rule.fault == Fault::WrongBytes) {
      // Inverting every bit changes each byte but keeps the length: 0x41 becomes 0xBE.
      for (char& c : body) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    if (rule.fault == Fault::CutOff) {
      const size_t total = body.size();
      // With a 1000-byte body and cutAfter 300, the client is promised 1000 bytes but receives
      // 300. A cutAfter at or beyond the size sends the whole body.
      const size_t cut = static_cast<size_t>(std::clamp<int64_t>(rule.cutAfter, 0, total));
      // The provider runs after this handler has returned, so it must share ownership of the body.
      auto shared = std::make_shared<std::string>(std::move(body));
      response.set_content_provider(
          total, "application/octet-stream",
          [shared, cut](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= cut) return false;  // drops the connection mid-body
            const size_t n = std::min(length, cut - offset);
            sink.write(shared->data() + offset, n);
            return true;
          });
      return;
    }
    if (rule.fault == Fault::Trickle && rule.chunkBytes > 0) {
      auto shared = std::make_shared<std::string>(std::move(body));
      const auto chunk = static_cast<size_t>(rule.chunkBytes);
      const auto delay = std::chrono::milliseconds(std::max(rule.delayMs, 0));
      response.set_content_provider(
          shared->size(), "application/octet-stream",
          [this, shared, chunk, delay](size_t offset, size_t length, httplib::DataSink& sink) {
            // The first piece goes out at once and each later one waits: 10 bytes in chunks of 4
            // go out as 4, 4 and 2, with two delays.
            if (offset > 0) {
              std::unique_lock lock(mutex_);
              if (stopSignal_.wait_for(lock, delay, [this] { return stopping_; })) return false;
            }
            sink.write(shared->data() + offset, std::min({length, chunk, shared->size() - offset}));
            return true;
          });
      return;
    }
    response.set_content(std::move(body), "application/octet-stream");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    server_.reset();
    return false;
  }
  listenEnded_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenEnded_ = true;
  });
  // The server ignores a stop that comes before its loop runs, so wait for the loop; a
  // stop issued too early would otherwise leave the serving thread listening for ever.
  for (int i = 0; i < 5000 && !server_->is_running() && !listenEnded_; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  watchdog_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    stopSignal_.wait_for(lock, lifetime_, [this] { return stopping_; });
    // Handlers need this mutex to finish, and the listen loop may wait for them, so it must be
    // free before stopping.
    lock.unlock();
    StopServing();
  });
  // bind_to_any_port already listens, so connections queue until the thread serves them.
  return true;
}

void ContentServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a waiter cannot miss the change between testing the flag and
    // going to sleep.
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
  // server_ is null if Start was never called or could not bind. If the watchdog has already ended
  // the loop, this returns at once.
  if (server_) StopServing();
  if (thread_.joinable()) thread_.join();
}

void ContentServer::StopServing() {
  // Repeat until the loop has really ended: a stop can race with the loop's start.
  for (int i = 0; i < 10000 && !listenEnded_; ++i) {
    server_->stop();
    if (listenEnded_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string ContentServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Nothing is inserted between the two parts, so path must begin with a slash, as in "/a.bin".
std::string ContentServer::UrlOf(const std::string& path) const { return BaseUrl() + path; }

// The key must equal the request path exactly. A second rule for the same path replaces the first.
void ContentServer::SetFault(const std::string& path, FaultRule rule) {
  std::lock_guard lock(mutex_);
  faults_[path] = rule;
}

void ContentServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

int32_t ContentServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

FaultRule ContentServer::FaultFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(path);
  return it == faults_.end() ? FaultRule{} : it->second;
}

}  // namespace tools
