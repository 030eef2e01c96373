#pragma once
// What the game told the scripted host.

#include <string>
#include <variant>
#include <vector>

#include "engine/host/scripted_host.h"

namespace testing_support {

// Analytics events sent to the host, as "event|param|value[|param2|value2]".
inline std::vector<std::string> AnalyticsEvents(const engine::ScriptedHost& host) {
  std::vector<std::string> out;
  for (auto& c : host.Calls()) {
    if (c.method != "FirebaseTrackEventStr" && c.method != "FirebaseTrackEventStr2") continue;
    std::string line;
    for (auto& a : c.args) line += (line.empty() ? "" : "|") + std::get<std::string>(a);
    out.push_back(line);
  }
  return out;
}

// The rewarded video the game asked for: the ad overlay asks the host for it after a second,
// then the host answers it watched (`finished`) or skipped. `frames(n)` steps n frames.
template <class StepFrames>
void AnswerVideo(engine::ScriptedHost& host, bool finished, StepFrames frames) {
  frames(70);
  host.Send(finished ? "VideoAdsClosedCallBack" : "VideoAdsSkipCallBack", "rewarded");
  frames(2);
}

}  // namespace testing_support
