#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <atomic>
#include <thread>

namespace httplib {
class Server;
}

namespace tools {

// What the server does wrong for one path.
enum class Fault {
  None,
  Slow,         // waits `delayMs` before answering
  Trickle,      // sends the body in `chunkBytes` pieces, `delayMs` apart
  CutOff,       // announces the full length, sends `cutAfter` bytes and drops the connection
  NotFound,     // 404
  ServerError,  // 500
  WrongBytes,   // the right length with every byte flipped
};

struct FaultRule {
  Fault fault = Fault::None;
  int32_t delayMs = 0;     // Slow: bounded by the server's own stop
  int64_t cutAfter = 0;    // CutOff
  int64_t chunkBytes = 0;  // Trickle
};

// A content server on 127.0.0.1 and an ephemeral port that serves the files of one
// folder (paths cannot leave it) and injects faults per path. It runs on its own thread
// and stops by itself after `lifetime`, so a forgotten server never keeps a test alive.
class ContentServer {
 public:
  explicit ContentServer(std::string root,
                         std::chrono::seconds lifetime = std::chrono::seconds(120));
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  bool Start();  // false when no port could be bound
  void Stop();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  std::string UrlOf(const std::string& path) const;  // path starts with "/"

  void SetFault(const std::string& path, FaultRule rule);
  void ClearFaults();
  // GET requests seen for a path (faulty or not).
  int32_t RequestCount(const std::string& path) const;

 private:
  FaultRule FaultFor(const std::string& path) const;

  std::string root_;
  std::chrono::seconds lifetime_;
  std::unique_ptr<httplib::Server> server_;
  void StopServing();
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  std::thread watchdog_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, FaultRule> faults_;
  std::map<std::string, int32_t> counts_;
  bool stopping_ = false;
  std::condition_variable_any stopSignal_;
};

}  // namespace tools
