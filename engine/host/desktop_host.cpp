/*
 * Plays the part of a phone's host activity on a simulated clock that only Tick moves. Invoke
 * reads the clock to decide whether an ad is ready, and stores an end time when one starts. A
 * later Tick notices that the time has passed, posts the closing message and begins the wait for
 * the next ad. An end time of -1 means that nothing is playing.
 */
#include "engine/host/desktop_host.h"

#include <cstdlib>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// "de_AT.UTF-8@euro" gives language "de" and country "AT".
std::pair<std::string, std::string> SplitLocale(const char* value) {
  if (!value || !*value) return {};
  std::string v(value);
  if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return {};
  size_t cut = v.find_first_of(".@");
  if (cut != std::string::npos) v.resize(cut);
  std::string lang = v, country;
  size_t sep = v.find_first_of("_-");
  if (sep != std::string::npos) {
    lang = v.substr(0, sep);
    country = v.substr(sep + 1);
  }
  auto letters = [](const std::string& s) {
    if (s.empty() || s.size() > 8) return false;
    for (char c : s)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
  };
  // A bad language voids the whole result, while a bad country is merely dropped: "es_419" gives
  // "es" and no country.
  if (!letters(lang)) return {};
  if (!letters(country)) country.clear();
  return {lang, country};
}

std::pair<std::string, std::string> EnvLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first variable that is not empty decides, even when it yields no locale: LC_ALL=C hides
    // LANG=de_AT.
    if (v && *v) return SplitLocale(v);
  }
  return {};
}

std::string Text(const HostArgs& args, size_t i) {
  if (i < args.size())
    if (auto* s = std::get_if<std::string>(&args[i])) return *s;
  return {};
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Settings{}) {}

DesktopHost::DesktopHost(Settings settings)
    : settings_(settings),
      videoReadyAt_(settings.adReadySeconds),
      interReadyAt_(settings.adReadySeconds) {}

std::optional<std::string> DesktopHost::LocaleLanguage() {
  auto [lang, country] = EnvLocale();
  if (lang.empty()) return std::nullopt;
  return lang;
}

std::optional<std::string> DesktopHost::LocaleCountry() {
  auto [lang, country] = EnvLocale();
  if (country.empty()) return std::nullopt;
  return country;
}

void DesktopHost::Note(const std::string& line) { Console::Info("[Host] " + line); }

void DesktopHost::Tick(float unscaledDelta) {
  clock_ += unscaledDelta;
  // The flag limits the message to one per ready video. As this test comes before the end test
  // below, a video that ends in this tick is announced in a later tick at the earliest, even with
  // a wait of 0 seconds.
  if (!videoReadySent_ && videoEndsAt_ < 0 && clock_ >= videoReadyAt_) {
    videoReadySent_ = true;
    Answer("VideoAdsReadyCallBack");
  }
  if (videoEndsAt_ >= 0 && clock_ >= videoEndsAt_) {
    videoEndsAt_ = -1;
    // The wait counts from the end of the show. With the default settings a video started at 3 s
    // ends at about 5 s, and the next is ready at about 7 s.
    videoReadyAt_ = clock_ + settings_.adReadySeconds;
    videoReadySent_ = false;
    Answer(settings_.skipVideos ? "VideoAdsSkipCallBack" : "VideoAdsClosedCallBack", "rewarded");
  }
  if (interEndsAt_ >= 0 && clock_ >= interEndsAt_) {
    interEndsAt_ = -1;
    interReadyAt_ = clock_ + settings_.adReadySeconds;
    Answer("InterstitialAdCallBack", "interstitial");
  }
  // QuitGame only sets the flag, so the runtime is told to quit from here and not from inside the
  // game's own call.
  if (quitAsked_) {
    quitAsked_ = false;
    Runtime::Get().Quit();
  }
}

int64_t DesktopHost::Invoke(const std::string& method, const HostArgs& args, HostResult) {
  // A playing ad does not count as ready, so a second show in the same frame is refused.
  bool videoReady = videoEndsAt_ < 0 && clock_ >= videoReadyAt_;
  bool interReady = interEndsAt_ < 0 && clock_ >= interReadyAt_;
  // In milliseconds, and negative once the splash time is over: 0.5 s of splash at clock 0.75
  // gives -250.
  if (method == "internalGetTimeLeft")
    return static_cast<int64_t>((settings_.splashSeconds - clock_) * 1000.0);
  if (method == "getPermissionState") return settings_.permissionState;
  if (method == "CheckNetworkAccess") return 1;
  if (method == "GetBannerHeight") return settings_.bannerHeightDp;
  if (method == "getAPILevel") return settings_.apiLevel;
  if (method == "GetTopSafe") return Device::Facts().safeTop;
  if (method == "internalShowInterstitialAdsReady") return interReady ? 1 : 0;
  if (method == "internalIsVideoAdsReady") return videoReady ? 1 : 0;

  if (method == "internalShowVideoAds") {
    if (!videoReady) {
      Note("no rewarded video ready");
      return 0;
    }
    Note("rewarded video playing");
    videoEndsAt_ = clock_ + settings_.videoSeconds;
  } else if (method == "internalShowAdsInterstitial") {
    if (!interReady) {
      Note("no interstitial ready");
      return 0;
    }
    Note("interstitial playing");
    interEndsAt_ = clock_ + settings_.interstitialSeconds;
  } else if (method == "internalShowAdsBanner") {
    Note("banner shown, " + std::to_string(settings_.bannerHeightDp) + " dp");
    Answer("OnBannerShow");
  } else if (method == "FirebaseTrackEventStr" || method == "FirebaseTrackEventStr2") {
    std::string e = Text(args, 0);
    // Text gives an empty string for an argument that is not text, so the number of separators
    // still matches the arguments.
    for (size_t i = 1; i < args.size(); ++i) e += "|" + Text(args, i);
    events_.push_back(e);
    Note("event " + e);
  } else if (method == "QuitGame") {
    Note("quit");
    quitAsked_ = true;
  } else {
    // Toasts, notifications, vibration, rating, permission and the rest are only shown.
    Note(method + "(" + DescribeHostArgs(args) + ")");
  }
  return 0;
}

}  // namespace engine
