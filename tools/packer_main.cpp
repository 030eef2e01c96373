// Packs the demo content: spyglass_packer --assets DIR [--generated DIR] --packaged DIR
// [--server DIR]
// [--dep-form text|binary] [--stamp FILE]
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/packer.h"

// Exit status tells the caller what happened: 2 for a bad command line, before any packing starts,
// 1 when PackContent fails, 0 on success.
int main(int argc, char** argv) {
  tools::PackOptions options;
  std::string stamp;
  // Steps over key and value pairs; the i + 1 bound keeps argv[i + 1] a real argument. With argc
  // 5, i takes 1 and 3.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--assets") {
      options.assetsDir = value;
    } else if (key == "--generated") {
      options.generatedDir = value;
    } else if (key == "--packaged") {
      options.packagedDir = value;
    } else if (key == "--server") {
      options.serverDir = value;
    } else if (key == "--dep-form") {
      // Only the exact, lower-case word text selects the text form.
      options.depForm = value == "text" ? tools::DepForm::Text : tools::DepForm::Binary;
    } else if (key == "--stamp") {
      stamp = value;
    } else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (options.assetsDir.empty() || options.packagedDir.empty()) {
    std::fprintf(stderr, "usage: %s --assets DIR --packaged DIR [--server DIR]\n", argv[0]);
    return 2;
  }
  tools::PackResult result;
  std::string error;
  if (!tools::PackContent(options, &result, &error)) {
    std::fprintf(stderr, "packing failed: %s\n", error.c_str());
    return 1;
  }
  std::printf("packed %zu bundles (data version %s)\n", result.records.size(),
              result.dataVersion.c_str());
  // Reached only after packing succeeded, so a failed run leaves an earlier stamp untouched.
  if (!stamp.empty()) std::ofstream(stamp) << result.records.size() << "\n";
  return 0;
}
