// Draws the demo art: spyglass_art --manifest assets/bundles.json --out DIR [--stamp FILE]
//   [--emoji-font PATH]
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/art.h"

// Reads the options as pairs of name and value, hands them to BuildArt and reports the outcome.
// The manifest and the output folder are required. The exit code is 2 for a bad command line, 1
// when drawing fails, with the reason on stderr, and 0 when the art was drawn or already up to
// date.
int main(int argc, char** argv) {
  tools::art::ArtOptions options;
  std::string stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--manifest") {
      options.manifestPath = value;
    } else if (key == "--out") {
      options.outDir = value;
    } else if (key == "--stamp") {
      stamp = value;
    } else if (key == "--emoji-font") {
      options.emojiFontPath = value;
    } else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (options.manifestPath.empty() || options.outDir.empty()) {
    std::fprintf(stderr, "usage: %s --manifest FILE --out DIR [--stamp FILE]\n", argv[0]);
    return 2;
  }
  tools::art::ArtResult result;
  std::string error;
  if (!tools::art::BuildArt(options, &result, &error)) {
    std::fprintf(stderr, "drawing the art failed: %s\n", error.c_str());
    return 1;
  }
  if (result.upToDate)
    std::printf("art up to date\n");
  else
    std::printf("drew %d art files\n", result.pictures);
  // Reached only on success, so a failed run leaves an earlier stamp as it was.
  if (!stamp.empty()) std::ofstream(stamp) << result.pictures << "\n";
  return 0;
}
