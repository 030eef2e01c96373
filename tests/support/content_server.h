#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/content_server.h"

namespace test_support {

using ScratchFolder = testing_support::TempFolder;

// A content server over a scratch folder.
class ServedFolder {
 public:
  ServedFolder();
  const ScratchFolder& folder() const { return folder_; }
  tools::ContentServer& server() { return server_; }
  void Write(const std::string& relative, const std::string& bytes) const {
    folder_.Write(relative, bytes);
  }
  std::string Url(const std::string& relative) const { return server_.UrlOf("/" + relative); }

 private:
  ScratchFolder folder_;
  tools::ContentServer server_;
};

// Runs frames (polling HTTP, then `frame`) until `done` holds; a frame waits 1 ms of real
// time, because the server answers in real time. False when maxFrames ran out.
bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& frame = nullptr,
               int maxFrames = 30000);

// A port nothing listens on (a server was bound there and stopped).
int ClosedPort();

}  // namespace test_support
