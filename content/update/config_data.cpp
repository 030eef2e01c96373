/*
 * Fills the built-in configuration values and tests an app version against the A/B list by exact
 * match.
 */
#include "content/update/config_data.h"

#include <algorithm>
#include <cstdio>

namespace game {

void ConfigData::PreInit() {
  versionDic.insert_or_assign("Base", "261");
  // Keys are zero-padded, "1.01" to "1.21"; "1.04" maps to 156, "1.08" to 190 and "1.09" to 245.
  for (int minor = 1; minor <= 21; ++minor) {
    char key[8];
    std::snprintf(key, sizeof key, "1.%02d", minor);
    versionDic.insert_or_assign(key, minor <= 4 ? "156" : minor <= 8 ? "190" : "245");
  }
  ABTestName = "ABTestxxxxxx";
  ABTestVersions = {"1.00"};
  mingameversion = "1.09";
  gameversion = "1.21";
}

bool ConfigData::IsInABTest(const std::string& version) const {
  return std::find(ABTestVersions.begin(), ABTestVersions.end(), version) != ABTestVersions.end();
}

}  // namespace game
