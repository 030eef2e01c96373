#pragma once
// The remote configuration document "GameConfig.json": which data version each app version
// uses, the running A/B test, the lowest and the latest app version, and ad pacing values (read
// but applied nowhere). Keys the document leaves out keep the values below. (Not the design
// table "ConfigData", which ConfigInfo reads.)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/ordered_map.h"

namespace game {

struct ConfigData {
  // The document's revision: one below the built-in token is ignored.
  static constexpr int32_t kBuiltInToken = 10161;

  int32_t token = kBuiltInToken;
  // Data version per app version key ("1.22", "1.22_B"); "Base" is the fallback.
  engine::OrderedMap<std::string, std::string> versionDic;
  std::string ABTestName;
  std::vector<std::string> ABTestVersions;
  std::string mingameversion;  // "1.09": below it the app must be upgraded
  std::string gameversion;     // the latest app version
  int32_t AdsFirstItemCount = 200;
  int32_t AdsDeltaTime1 = 90;
  int32_t AdsDeltaFindItem1 = 1;
  int32_t AdsDeltaTime2 = 180;
  int32_t AdsDeltaFindItem2 = 2;
  int32_t AdsMaxDeltaTime2 = 180;
  int32_t AdsMinDeltaTime2 = 90;

  // Fills the built-in document (on a fresh record).
  void PreInit();
  // The app version takes part in the running A/B test.
  bool IsInABTest(const std::string& version) const;

  template <class V>
  void Fields(V& v) {
    v("token", token);
    v("versionDic", versionDic);
    v("ABTestName", ABTestName);
    v("ABTestVersions", ABTestVersions);
    v("mingameversion", mingameversion);
    v("gameversion", gameversion);
    v("AdsFirstItemCount", AdsFirstItemCount);
    v("AdsDeltaTime1", AdsDeltaTime1);
    v("AdsDeltaFindItem1", AdsDeltaFindItem1);
    v("AdsDeltaTime2", AdsDeltaTime2);
    v("AdsDeltaFindItem2", AdsDeltaFindItem2);
    v("AdsMaxDeltaTime2", AdsMaxDeltaTime2);
    v("AdsMinDeltaTime2", AdsMinDeltaTime2);
  }
};

}  // namespace game
