/*
 * Forwards game calls to the host activity by name and hands the host's ad messages to the game's
 * callbacks. Static queries go through Ask and commands through Send; both call Instance first and
 * then use the shared currentActivity, which Init fills when the bridge wakes. Awake settles which
 * bridge is the registered one before it binds the messages. Update polls the host until the
 * splash cover can go, and focus changes set or clear the reminder. A rewarded video ends in one
 * of two messages that both consume OnVideoAdsFinished, so the first to arrive decides the
 * outcome.
 */
#include "content/native/platform.h"

#include "content/native/firebase_manager.h"
#include "content/update/downloads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "foundation/api_level.h"
#include "foundation/device_locale.h"
#include "foundation/game_setting_data.h"
#include "foundation/user_infor.h"

namespace game {

namespace {

template <class F, class R>
R Ask(R fallback, F&& call) {
  // Called for its effect, not its result: a bridge that wakes here runs Init and fills
  // currentActivity. A null return, as when quitting, does not matter because only currentActivity
  // is used below.
  Platform::Instance();
  if (!Platform::currentActivity) return fallback;
  return call(*Platform::currentActivity);
}

void Send(const std::string& method, const engine::HostArgs& args = {}) {
  Platform::Instance();
  if (Platform::currentActivity) Platform::currentActivity->Call(method, args);
}

}  // namespace

Platform* Platform::Instance() {
  if (_instance) return _instance.get().Get();
  // Checked after the registered bridge, so that one is still returned during shutdown while no
  // new object is made.
  if (engine::Runtime::Get().IsQuitting()) return nullptr;
  Platform* found = engine::Runtime::Get().FindObjectOfType<Platform>();
  if (!found) found = engine::GameObject::Create("Platform")->AddComponent<Platform>();
  // The placed one may not have woken yet.
  if (!_instance && found->IsAlive()) {
    // Awake later finds itself registered, takes neither branch there and goes on to bind its
    // messages.
    _instance = found;
    engine::DontDestroyOnLoad(found->gameObject());
  }
  return _instance.get().Get();
}

void Platform::Awake() {
  if (!_instance) {
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (_instance.get().Get() != this) {
    // A second bridge leaves before RegisterMessage, so the handlers, which capture this, are not
    // bound to an object about to go.
    engine::Destroy(gameObject());
    return;
  }
  RegisterMessage("VideoAdsReadyCallBack",
                  [this](const std::string& a) { VideoAdsReadyCallBack(a); });
  RegisterMessage("VideoAdsClosedCallBack",
                  [this](const std::string& a) { VideoAdsClosedCallBack(a); });
  RegisterMessage("VideoAdsSkipCallBack",
                  [this](const std::string& a) { VideoAdsSkipCallBack(a); });
  RegisterMessage("InterstitialAdCallBack",
                  [this](const std::string& a) { InterstitialAdCallBack(a); });
  // Accepted and ignored.
  for (const char* m : {"OnBannerShow", "OnReceivedFirebaseMessage", "OnReceivedFirebaseNewToken",
                        "onConversionDataSuccess", "onAppOpenAttribution"})
    RegisterMessage(m, [](const std::string&) {});
  Init();
  if (GameSettingData::IsLocalTest && AddDebugOverlay) AddDebugOverlay(*gameObject());
}

void Platform::Init() {
  // A development build does not fetch the activity, so Ask returns its fallbacks and Send does
  // nothing.
  if (engine::Host::DevelopmentBuild()) return;
  if (!currentActivity) {
    jc = engine::Host::Current();
    currentActivity = engine::Host::Activity();
  }
}

void Platform::Update() {
  if (IsHaveshowFakeLoadingover) return;
  ++timecount;
  // Both conditions must hold: the host's time has run out and this is at least the sixth frame.
  // Without an activity GetTimeLeft gives -1, so the cover goes on frame six.
  if (GetTimeLeft() <= 0 && timecount >= 6) {
    IsHaveshowFakeLoadingover = true;
    HideFakeLoading();
    // The saved setting is read once, here; VibrateMid sends nothing before this.
    IsVibrate = UserInfor::Vibrate();
  }
}

void Platform::OnApplicationFocus(bool hasFocus) {
  if (hasFocus)
    ClearNotification();
  else
    SetNotification();
}

void Platform::OnApplicationQuit() {
  if (_instance.get().Raw() == this) {
    engine::Destroy(gameObject());
    _instance.get().Reset();
  }
}

// ---- host calls ----

int64_t Platform::GetTimeLeft() {
  return Ask(int64_t{-1}, [](engine::NativeHost& h) { return h.CallLong("internalGetTimeLeft"); });
}
void Platform::HideFakeLoading() { Send("internalHideFakeLoading"); }
int32_t Platform::GetPermissionState() {
  return Ask(int32_t{0}, [](engine::NativeHost& h) { return h.CallInt("getPermissionState"); });
}
void Platform::RequestPermission() { Send("requestPermission"); }
void Platform::Rating() { Send("internalRating"); }
void Platform::Upgrade() { Send("internalUpgrade"); }

void Platform::LogSetDefault(const std::string& version, const std::string& dataversion) {
  Send("FirebaseDefault", {version, dataversion});
}

void Platform::LogEventMap(const std::string& eventname, const std::string& paraname,
                           const std::string& value) {
  Send("FirebaseTrackEventStr", {eventname, paraname, value});
}

void Platform::LogEventMap2(const std::string& eventname, const std::string& paraname,
                            const std::string& value, const std::string& paraname2,
                            const std::string& value2) {
  Send("FirebaseTrackEventStr2", {eventname, paraname, value, paraname2, value2});
}

void Platform::ToastShort(const std::string& toastString) { Send("showToastShort", {toastString}); }

bool Platform::IsNetworkReachable() {
  return Ask(false, [](engine::NativeHost& h) { return h.CallBool("CheckNetworkAccess"); });
}
int32_t Platform::GetBannerHeight() {
  return Ask(int32_t{0}, [](engine::NativeHost& h) { return h.CallInt("GetBannerHeight"); });
}
int32_t Platform::GetAPILevel() {
  Instance();
  return game::GetAPILevel();
}
int32_t Platform::GetTopSafe() {
  return Ask(int32_t{0}, [](engine::NativeHost& h) { return h.CallInt("GetTopSafe"); });
}

void Platform::SetPushLocalizationCode(const std::string& code) {
  Instance();
  game::SetPushLocalizationCode(code);
}

void Platform::SetNotificationAlarm(bool isNextDay, int32_t info, int32_t randomTime) {
  Send("setNotificationAlarm", {isNextDay, info, randomTime});
}
void Platform::ClearNotification() { Send("ClearNotification"); }

void Platform::VibrateMid() {
  if (!IsVibrate) return;
  Send("VibrateMid");
}

bool Platform::IsShowInterstitialAdsReady() {
  return Ask(false,
             [](engine::NativeHost& h) { return h.CallBool("internalShowInterstitialAdsReady"); });
}
void Platform::ShowBanner() { Send("internalShowAdsBanner"); }
void Platform::ShowAdsInterstitial() { Send("internalShowAdsInterstitial"); }

bool Platform::IsVideoAdsReady() const {
  return Ask(false, [](engine::NativeHost& h) { return h.CallBool("internalIsVideoAdsReady"); });
}
void Platform::ShowVideoAds() { Send("internalShowVideoAds"); }

// The host call comes last because the app may close on it, and the reminder, the saved data and
// the downloads have to be settled by then.
void Platform::QuitGame() {
  SetNotification();
  engine::KeyValueStore::Shared().Flush();
  if (auto* downloads = DownloadsManager::Instance()) downloads->StopAllDownload();
  Send("QuitGame");
}

std::string Platform::GetCountry() { return DeviceCountry(); }

std::string Platform::GetLanguage() { return DeviceLanguage(); }

void Platform::SetNotification() {
  int32_t randomTime = engine::Random::Range(0, 30);
  // Hour 18 is not above 18, so leaving at 18:59 asks for the same day and 19:00 for the next.
  bool isNextDay = engine::Clock::Now().Hour() > 18;
  // An earlier reminder is cleared first, since losing focus and then quitting both come through
  // here.
  ClearNotification();
  SetNotificationAlarm(isNextDay, 0, randomTime);
}

// ---- host messages ----

void Platform::VideoAdsReadyCallBack(const std::string&) {
  if (OnVideoAdsStateChange) OnVideoAdsStateChange(true);
}

void Platform::VideoAdsClosedCallBack(const std::string&) {
  if (!OnVideoAdsFinished) return;
  // One answer pays once: a late or repeated message finds no handler.
  auto handler = std::move(OnVideoAdsFinished);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing this
  // before the call lets the handler assign a receiver for the next video without losing it.
  OnVideoAdsFinished = nullptr;
  handler(true);
  if (auto* fm = FirebaseManager::Instance()) fm->RecordVideoAd(2);
}

// Same path as the closed message, with false as the outcome and state 3 for analytics. A skip
// that follows a close finds no receiver, so it neither answers nor records.
void Platform::VideoAdsSkipCallBack(const std::string&) {
  if (!OnVideoAdsFinished) return;
  auto handler = std::move(OnVideoAdsFinished);
  OnVideoAdsFinished = nullptr;
  handler(false);
  if (auto* fm = FirebaseManager::Instance()) fm->RecordVideoAd(3);
}

void Platform::InterstitialAdCallBack(const std::string&) {
  if (auto* fm = FirebaseManager::Instance()) fm->RecordInterAd(2);
}

}  // namespace game
