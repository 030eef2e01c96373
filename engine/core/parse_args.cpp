#include "engine/core/parse_args.h"

#include <charconv>
#include <cstring>

namespace engine {

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) {
        error = "missing value after " + arg;
        return false;
      }
      dst = argv[++i];
      return true;
    };
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--frames") {
      std::string v;
      if (!value(v)) return false;
      int64_t n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return false;
      }
      out.frames = n;
    } else if (arg == "--data") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--packaged") {
      if (!value(out.packagedDir)) return false;
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (arg == "--map") {
      std::string v;
      if (!value(v)) return false;
      int32_t id = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), id);
      if (ec != std::errc() || p != v.data() + v.size() || id <= 0) {
        error = "--map needs a level number, not '" + v + "'";
        return false;
      }
      out.mapLevel = id;
    } else if (arg == "--content") {
      if (!value(out.contentHost)) return false;
    } else {
      error = "unknown option " + arg +
              " (known: --headless, --frames N, --data DIR, --packaged DIR, --screenshot PATH, "
              "--content URL, --map ID, "
              "--help)";
      return false;
    }
  }
  return true;
}

}  // namespace engine
