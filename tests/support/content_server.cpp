#include "tests/support/content_server.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/net/http_request.h"

namespace test_support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  std::random_device device;
  path_ = fs::temp_directory_path() /
          ("spyglass_test_" + std::to_string(device()) + "_" + std::to_string(counter++));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path target = path_ / relative;
  fs::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << bytes;
}

ServedFolder::ServedFolder() : server_(folder_.path().string(), std::chrono::seconds(60)) {
  server_.Start();
}

bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& frame,
               int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::PollHttp();
    if (frame) frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

int ClosedPort() {
  ScratchFolder folder;
  tools::ContentServer server(folder.path().string());
  server.Start();
  const int port = server.port();
  server.Stop();
  return port;
}

}  // namespace test_support
