#pragma once
// Command-line options of the game executable.

#include <cstdint>
#include <string>

namespace engine {

struct AppOptions {
  bool headless = false;
  int64_t frames = -1;  // run until quit
  std::string dataDir;
  std::string packagedDir;
  std::string screenshot;   // a PNG written after the last frame
  std::string contentHost;  // the content server the game updates from (default: the game's)
  int32_t mapLevel = 0;     // a classic level whose Find map opens once started (0: none)
  // With a map: after it opens, the camera glides to a map point, zooming to a view size.
  bool glide = false;
  float glideX = 0, glideY = 0, glideSize = 0;
};

// False with a message for an unknown option or a bad value.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);

}  // namespace engine
