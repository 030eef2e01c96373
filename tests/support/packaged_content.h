#pragma once
// The build's packaged content (with the demo world's bundles), for tests that play it: set
// as the packaged folder when the test run names it, false when it has none.

#include <cstdlib>
#include <filesystem>

#include "engine/data/files.h"

namespace testing_support {

inline bool UsePackagedContent() {
  const char* packaged = std::getenv("SPYGLASS_TEST_PACKAGED");
  if (!packaged || !std::filesystem::exists(std::filesystem::path(packaged) / "AssetBundles"))
    return false;
  engine::Files::SetPackagedFolder(packaged);
  return true;
}

}  // namespace testing_support
