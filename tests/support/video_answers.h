#pragma once
// The phone's rewarded videos as the scripted host plays them, and what the game told the host
// about them.

#include <algorithm>
#include <string>

#include "engine/core/runtime.h"
#include "engine/host/scripted_host.h"
#include "tests/support/host_events.h"

namespace testing_support {

// The host's answer to a video: played to its end, or skipped.
inline const char* VideoAnswer(bool finished) {
  return finished ? "VideoAdsClosedCallBack" : "VideoAdsSkipCallBack";
}

// The next video is ready and gets this answer as soon as the game shows it.
inline void VideoWillFinish(engine::ScriptedHost& host, bool finished) {
  host.SetAnswer("internalIsVideoAdsReady", 1);
  host.AnswerOnCall("internalShowVideoAds", VideoAnswer(finished), "rewarded");
}

// The ad overlay asks the host for the video after a second; then the phone answers and the
// answer lands. `frames(n)` steps n frames (by default the runtime alone).
template <class StepFrames>
void AnswerVideo(engine::ScriptedHost& host, bool finished, StepFrames frames) {
  frames(70);
  host.Send(VideoAnswer(finished), "rewarded");
  frames(2);
}

inline void AnswerVideo(engine::ScriptedHost& host, bool finished) {
  AnswerVideo(host, finished, [](int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step(1.0f / 60.0f);
  });
}

// Whether an analytics event holding `text` went to the host.
inline bool SentEvent(const engine::ScriptedHost& host, const std::string& text) {
  const auto events = AnalyticsEvents(host);
  return std::any_of(events.begin(), events.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

// Whether any call the game made to the host holds `text`.
inline bool CalledWith(const engine::ScriptedHost& host, const std::string& text) {
  for (const std::string& line : host.CallLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
