// Serves a folder on 127.0.0.1 for manual runs: spyglass_content_server DIR [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tools/content_server.h"

// Starts a tools::ContentServer on the given folder, prints its base URL, flushed so that a reader
// on a pipe gets it at once, and sleeps for the lifetime; SECONDS outside 1 to 86400 becomes 600.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [SECONDS]\n", argv[0]);
    return 2;
  }
  const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 600;
  const auto lifetime = std::chrono::seconds(seconds > 0 && seconds <= 86400 ? seconds : 600);
  tools::ContentServer server(argv[1], lifetime);
  if (!server.Start()) return 1;
  std::printf("%s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  std::this_thread::sleep_for(lifetime);
  return 0;
}
