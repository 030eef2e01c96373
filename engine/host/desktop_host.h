#pragma once
// A host that answers like a phone, for the desktop runner: the network is reachable, rewarded
// videos and interstitials become ready and finish after a short time, the banner has a
// height, and notifications, toasts, vibration and analytics events are written to the console.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/native_host.h"

namespace engine {

class DesktopHost : public NativeHost {
 public:
  struct Settings {
    float splashSeconds = 0.5f;   // the host's splash cover stays this long
    float adReadySeconds = 2.0f;  // an ad becomes ready this long after start or after a show
    float videoSeconds = 2.0f;    // a rewarded video plays this long
    float interstitialSeconds = 1.5f;
    bool skipVideos = false;  // videos end with the skip answer instead of the reward
    int32_t bannerHeightDp = 50;
    int32_t apiLevel = 30;
    int32_t permissionState = 0;
  };
  DesktopHost();
  explicit DesktopHost(Settings settings);

  bool Reachable() const override { return true; }
  // From LANG / LC_ALL ("de_AT.UTF-8" gives "de" and "AT"); none for "C", "POSIX" or unset.
  std::optional<std::string> LocaleLanguage() override;
  std::optional<std::string> LocaleCountry() override;
  void Tick(float unscaledDelta) override;

  // Analytics events as "event|param|value[|param2|value2]", for the runner's checks.
  const std::vector<std::string>& Events() const { return events_; }

 protected:
  int64_t Invoke(const std::string& method, const HostArgs& args, HostResult result) override;

 private:
  void Note(const std::string& line);

  Settings settings_;
  double clock_ = 0;
  double videoReadyAt_;
  double interReadyAt_;
  double videoEndsAt_ = -1;
  double interEndsAt_ = -1;
  bool videoReadySent_ = false;
  bool quitAsked_ = false;
  std::vector<std::string> events_;
};

}  // namespace engine
