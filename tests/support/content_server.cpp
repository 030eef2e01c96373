/*
 * Serves a scratch folder over HTTP for tests and drives the engine's request polling until a
 * condition holds.
 */
#include "tests/support/content_server.h"

#include <chrono>
#include <thread>

#include "engine/net/http_request.h"

namespace test_support {

// folder_ is declared before server_, so its path exists when the server is built.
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
  // The last frame may have met the condition, so it is tested once more.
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
