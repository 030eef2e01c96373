/*
 * Walks the arguments once from left to right and writes each recognised option straight into the
 * caller's AppOptions. The first bad argument stops the walk with a message, and options stored
 * before it stay set. When an option is repeated, the later value wins.
 */
#include "engine/core/parse_args.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances the loop's own index, so the value is not read again as an option. The next
    // argument is taken as it is, even if it begins with dashes.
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
      // Checking p against the end rejects trailing text such as "12abc", and ec catches
      // non-numbers and overflow. Zero frames is accepted.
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
      // Zero is refused because mapLevel uses it to mean no map.
      if (ec != std::errc() || p != v.data() + v.size() || id <= 0) {
        error = "--map needs a level number, not '" + v + "'";
        return false;
      }
      out.mapLevel = id;
    } else if (arg == "--glide") {
      std::string v;
      if (!value(v)) return false;
      float parts[3] = {0, 0, 0};
      const char* p = v.data();
      const char* end = v.data() + v.size();
      bool ok = true;
      // The first two numbers must be followed by a comma and the third must end the text, so
      // "1,2,3" passes while "1,2" and "1,2,3,4" fail. The isfinite test is needed because
      // from_chars also reads "inf" and "nan".
      for (int k = 0; k < 3 && ok; ++k) {
        auto [q, ec] = std::from_chars(p, end, parts[k]);
        ok = ec == std::errc() && std::isfinite(parts[k]) &&
             (k == 2 ? q == end : q < end && *q == ',');
        p = q + 1;
      }
      if (!ok || parts[2] <= 0) {
        error = "--glide needs X,Y,SIZE (a map point and a view size above 0), not '" + v + "'";
        return false;
      }
      out.glide = true;
      out.glideX = parts[0];
      out.glideY = parts[1];
      out.glideSize = parts[2];
    } else if (arg == "--content") {
      if (!value(out.contentHost)) return false;
    } else {
      error = "unknown option " + arg +
              " (known: --headless, --frames N, --data DIR, --packaged DIR, --screenshot PATH, "
              "--content URL, --map ID, --glide X,Y,SIZE, "
              "--help)";
      return false;
    }
  }
  return true;
}

}  // namespace engine
