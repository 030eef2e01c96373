#pragma once
// The bridge to the app's native host: ads, banner, notifications, rating, upgrade page,
// toasts, vibration, device facts and analytics go out as named calls; ad outcomes come back
// as messages to the scene object "Platform". Without a host every query gives its fixed
// default and every command is dropped, so the whole game runs without one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/host/native_host.h"

namespace game {

class Platform : public engine::Component {
 public:
  // The registered bridge; found among the loaded objects or made as "Platform" when none is.
  static Platform* Instance();
  // Adds the debug overlay to the bridge's object in local-test builds; set only by builds
  // that carry the overlay (InstallDebugOverlay), so others never link it in.
  static inline void (*AddDebugOverlay)(engine::GameObject& object) = nullptr;

  // Host calls. The first one makes the bridge when none is there yet, so that a call made
  // before the placed bridge wakes still reaches the host.
  static int64_t GetTimeLeft();
  static void HideFakeLoading();
  static int32_t GetPermissionState();
  static void RequestPermission();
  static void Rating();
  static void Upgrade();
  static void LogSetDefault(const std::string& version, const std::string& dataversion);
  static void LogEventMap(const std::string& eventname, const std::string& paraname,
                          const std::string& value);
  static void LogEventMap2(const std::string& eventname, const std::string& paraname,
                           const std::string& value, const std::string& paraname2,
                           const std::string& value2);
  static void ToastShort(const std::string& toastString);
  static bool IsNetworkReachable();
  static int32_t GetBannerHeight();
  static int32_t GetAPILevel();
  static int32_t GetTopSafe();
  // Not sent when the code is empty.
  static void SetPushLocalizationCode(const std::string& code);
  static void SetNotificationAlarm(bool isNextDay, int32_t info, int32_t randomTime);
  static void ClearNotification();
  // Sent only while IsVibrate.
  static void VibrateMid();
  static bool IsShowInterstitialAdsReady();
  static void ShowBanner();
  static void ShowAdsInterstitial();
  bool IsVideoAdsReady() const;
  void ShowVideoAds();
  // Schedules the reminder, flushes the store, stops every download, then asks the host to
  // close the app.
  void QuitGame();

  // The platform's default locale: "UNKNOWN" and "en" when it cannot be read.
  static std::string GetCountry();
  static std::string GetLanguage();
  static std::string GetLanguageCode() { return GetLanguage(); }

  // The reminder: next day from 19:00 on, at a random 0-29 offset.
  void SetNotification();

  // Host messages.
  void VideoAdsReadyCallBack(const std::string& arg);
  void VideoAdsClosedCallBack(const std::string& adType);
  void VideoAdsSkipCallBack(const std::string& adType);
  void InterstitialAdCallBack(const std::string& arg);

  static inline engine::Resettable<bool> IsHaveshowFakeLoadingover = false;
  // Vibration allowed: false until the splash cover is hidden, then the player's setting.
  static inline engine::Resettable<bool> IsVibrate = false;
  static inline engine::Resettable<std::shared_ptr<engine::NativeHost>> jc;
  static inline engine::Resettable<std::shared_ptr<engine::NativeHost>> currentActivity;

  int32_t timecount = 0;
  // Receiver of the rewarded video's outcome; it runs at most once per assignment.
  std::function<void(bool)> OnVideoAdsFinished;
  std::function<void(bool)> OnVideoAdsStateChange;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

 private:
  void Init();
  static void EnsureBridge();

  static inline engine::Resettable<engine::Ref<Platform>> _instance;
};

}  // namespace game
