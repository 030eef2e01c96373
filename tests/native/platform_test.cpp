/*
 * Checks the bridge between the game and its host by watching both directions: the calls it sends
 * out by name, and what it does with the messages sent back. In most tests a scripted host gives
 * set answers and records the calls, so a test sets its answers first, acts, then reads the call
 * list. Messages from the host take effect in a later frame, so frames are run before a callback
 * or an event is checked. The bridge, the stored settings and the host are shared state; Restart()
 * gives a new run and a new host with an empty call list. The last test runs the same video path
 * on the desktop host.
 */
#include "content/native/platform.h"

#include <gtest/gtest.h>

#include "content/native/custom_debugger.h"
#include "content/native/debugger_component.h"
#include "content/update/downloads_manager.h"
#include "engine/core/game_object.h"
#include "engine/host/desktop_host.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"
#include "tests/native/native_fixture.h"

namespace {

using engine::HostArgs;
using game::Platform;

class PlatformTest : public testing_support::NativeTest {};

// With no host, each query must fall back to a value built into the bridge. Time left falls back
// to -1, and the splash test below shows that this does not hold the cover up.
TEST_F(PlatformTest, WithoutAHostEveryQueryGivesItsDefault) {
  engine::Host::Install(nullptr);  // the null host
  Platform* p = Platform::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject()->name(), "Platform");
  EXPECT_FALSE(p->IsVideoAdsReady());
  EXPECT_FALSE(Platform::IsShowInterstitialAdsReady());
  EXPECT_FALSE(Platform::IsNetworkReachable());
  EXPECT_EQ(Platform::GetAPILevel(), 29);
  EXPECT_EQ(Platform::GetBannerHeight(), 0);
  EXPECT_EQ(Platform::GetTopSafe(), 0);
  EXPECT_EQ(Platform::GetPermissionState(), 0);
  EXPECT_EQ(Platform::GetTimeLeft(), -1);
  EXPECT_EQ(Platform::GetCountry(), "UNKNOWN");
  EXPECT_EQ(Platform::GetLanguage(), "en");
  EXPECT_EQ(Platform::GetLanguageCode(), "en");
}

TEST_F(PlatformTest, AnUnreachableHostOrADevelopmentBuildGetsNoCalls) {
  // Each round has just one reason to block the calls. The first has an unreachable host and a
  // normal build, the second a reachable host and a development build.
  for (bool developmentBuild : {false, true}) {
    // Restart() replaces the host object, so the settings below must come after it or they would
    // land on the old host.
    Restart();
    host->reachable = developmentBuild;
    engine::Host::SetDevelopmentBuild(developmentBuild);
    // This answer must not be seen: 33 would mean the call got through, while 29 is the fallback.
    host->SetAnswer("getAPILevel", 33);
    EXPECT_EQ(Platform::GetAPILevel(), 29);
    Platform::ShowBanner();
    Platform::Instance()->ShowVideoAds();
    EXPECT_TRUE(host->Calls().empty());
    // The locale comes from the platform, not the activity.
    host->country = "AT";
    // The country is still answered in both rounds, so the block covers the calls by name and not
    // the locale.
    EXPECT_EQ(Platform::GetCountry(), "AT");
  }
}

TEST_F(PlatformTest, EveryCallReachesTheHostByNameWithItsArguments) {
  // Every answer here differs from the default without a host, such as 1500 against -1 or 50
  // against 0, so a query that fell back would fail its check. The names must match in spelling
  // and case, which is not uniform among them.
  host->SetAnswer("internalGetTimeLeft", 1500);
  host->SetAnswer("getPermissionState", 1);
  host->SetAnswer("CheckNetworkAccess", 1);
  host->SetAnswer("GetBannerHeight", 50);
  host->SetAnswer("getAPILevel", 33);
  host->SetAnswer("GetTopSafe", 88);
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  host->SetAnswer("internalIsVideoAdsReady", 1);
  Platform* p = Platform::Instance();
  EXPECT_EQ(Platform::GetTimeLeft(), 1500);
  EXPECT_EQ(Platform::GetPermissionState(), 1);
  EXPECT_TRUE(Platform::IsNetworkReachable());
  EXPECT_EQ(Platform::GetBannerHeight(), 50);
  EXPECT_EQ(Platform::GetAPILevel(), 33);
  EXPECT_EQ(Platform::GetTopSafe(), 88);
  EXPECT_TRUE(Platform::IsShowInterstitialAdsReady());
  EXPECT_TRUE(p->IsVideoAdsReady());
  // Drops the calls made by the queries above, so the list below holds just the commands that
  // follow.
  host->ClearCalls();
  Platform::HideFakeLoading();
  Platform::RequestPermission();
  Platform::Rating();
  Platform::Upgrade();
  Platform::LogSetDefault("1.22", "261");
  Platform::LogEventMap("e", "p", "v");
  Platform::LogEventMap2("e", "p", "v", "p2", "v2");
  Platform::ToastShort("Dark");
  // An empty code sends nothing. The expected list has one SetLocalizationSettings line, for "de".
  Platform::SetPushLocalizationCode("");
  Platform::SetPushLocalizationCode("de");
  Platform::SetNotificationAlarm(true, 0, 12);
  Platform::ClearNotification();
  Platform::ShowBanner();
  Platform::ShowAdsInterstitial();
  p->ShowVideoAds();
  // Compares the whole list, so an extra call, a missing one or a changed order fails as well as a
  // wrong argument.
  EXPECT_EQ(
      host->CallLines(),
      (std::vector<std::string>{
          "internalHideFakeLoading()", "requestPermission()", "internalRating()",
          "internalUpgrade()", "FirebaseDefault(\"1.22\", \"261\")",
          "FirebaseTrackEventStr(\"e\", \"p\", \"v\")",
          "FirebaseTrackEventStr2(\"e\", \"p\", \"v\", \"p2\", \"v2\")", "showToastShort(\"Dark\")",
          "SetLocalizationSettings(\"de\")", "setNotificationAlarm(true, 0, 12)",
          "ClearNotification()", "internalShowAdsBanner()", "internalShowAdsInterstitial()",
          "internalShowVideoAds()"}));
  EXPECT_FALSE(console->ContainsSubstring("wrong signature"));
}

TEST_F(PlatformTest, SplashHidesOnTheSixthFrameAndThenVibrationFollowsTheSetting) {
  // Without a host no time left is reported, so the frame count alone decides when the cover goes.
  engine::Host::Install(nullptr);
  Platform::Instance();
  Platform::VibrateMid();
  // Five frames are one too few: both flags change together on the sixth.
  Frames(5);
  EXPECT_FALSE(Platform::IsHaveshowFakeLoadingover);
  EXPECT_FALSE(Platform::IsVibrate);
  Frames(1);
  EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
  EXPECT_TRUE(Platform::IsVibrate);  // the stored setting, on when never set
  EXPECT_EQ(Platform::Instance()->timecount, 6);

  // With a host, the cover stays while the host reports time left, and vibration waits.
  Restart();
  game::UserInfor::SetVibrate(true);
  // The host now reports time left, which holds the cover however many frames have passed.
  host->SetAnswer("internalGetTimeLeft", 300);
  Platform::Instance();
  // Ten frames are well past the six needed, so it is the reported time that keeps the cover up
  // and vibration off.
  Frames(10);
  Platform::VibrateMid();
  EXPECT_EQ(host->CallCount("VibrateMid"), 0u);
  EXPECT_EQ(host->CallCount("internalHideFakeLoading"), 0u);
  // With the time at 0 a single frame is enough, as the frame count was met long ago.
  host->SetAnswer("internalGetTimeLeft", 0);
  Frames(1);
  EXPECT_EQ(host->CallCount("internalHideFakeLoading"), 1u);
  Platform::VibrateMid();
  EXPECT_EQ(host->CallCount("VibrateMid"), 1u);
  Frames(5);
  EXPECT_EQ(host->CallCount("internalHideFakeLoading"), 1u);  // no way back

  // A player who switched vibration off gets none.
  Restart();
  // Stored before the bridge is made and before the sixth frame, when the vibration flag takes the
  // stored setting.
  game::UserInfor::SetVibrate(false);
  Platform::Instance();
  Frames(6);
  Platform::VibrateMid();
  EXPECT_EQ(host->CallCount("VibrateMid"), 0u);
}

TEST_F(PlatformTest, RewardedVideoAnswersPayOnceThenRecord) {
  Platform* p = Platform::Instance();
  std::vector<std::string> seen;
  // The handler notes how many events exist at the moment it runs. "paid after 0 events" thus
  // proves that the player is paid before the event is recorded.
  p->OnVideoAdsFinished = [&](bool watched) {
    seen.push_back(std::string(watched ? "paid" : "not paid") + " after " +
                   std::to_string(Events().size()) + " events");
  };
  // Scripts the reply: once the bridge asks for the video, the host answers that it was closed.
  host->AnswerOnCall("internalShowVideoAds", "VideoAdsClosedCallBack", "rewarded");
  p->ShowVideoAds();
  // The answer has been sent but is not handled inside ShowVideoAds(); it needs the next frame.
  EXPECT_TRUE(seen.empty());
  Frames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"paid after 0 events"});
  EXPECT_EQ(Events(), std::vector<std::string>{"video_show|video_show_param|video_finish"});
  // A late or repeated answer finds no handler: nothing paid, nothing recorded.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  // A skip after a payment must not turn into a second outcome either.
  host->Send("VideoAdsSkipCallBack", "rewarded");
  Frames(1);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(Events().size(), 1u);
  // Skipped.
  p->OnVideoAdsFinished = [&](bool watched) { seen.push_back(watched ? "paid" : "not paid"); };
  // The handler was used up by the first answer, so a new one had to be set for this skip to
  // count.
  host->Send("VideoAdsSkipCallBack", "rewarded");
  Frames(1);
  EXPECT_EQ(seen.back(), "not paid");
  EXPECT_EQ(Events().back(), "video_show|video_show_param|video_skip");
}

TEST_F(PlatformTest, OtherHostMessages) {
  Platform* p = Platform::Instance();
  int ready = 0;
  // Adds 1 for true alone, so the count of 1 below shows one call with true.
  p->OnVideoAdsStateChange = [&](bool r) { ready += r ? 1 : 0; };
  host->Send("VideoAdsReadyCallBack");
  host->Send("InterstitialAdCallBack", "inter");
  // These messages have no visible effect here, but the bridge must still accept them: one without
  // a receiver would show up as "dropped" in the console.
  for (const char* m : {"OnBannerShow", "OnReceivedFirebaseMessage", "OnReceivedFirebaseNewToken",
                        "onConversionDataSuccess", "onAppOpenAttribution"})
    host->Send(m, "x");
  Frames(1);
  EXPECT_EQ(ready, 1);
  // One event in all: the interstitial is recorded, and neither the ready message nor the five
  // others add to it.
  EXPECT_EQ(Events(), std::vector<std::string>{"ad_show|ad_show_param|ad_finish"});
  EXPECT_FALSE(console->ContainsSubstring("dropped"));
}

TEST_F(PlatformTest, FocusSchedulesTheReminderByTheHour) {
  Platform::Instance();
  struct Case {
    int hour, minute;
    bool nextDay;
  };
  // The reminder hour is 19. At 18:59 it can still come today, at 19:00 it moves to the next day,
  // and at 0:05 it is today again.
  for (const Case& c : {Case{18, 59, false}, Case{19, 0, true}, Case{0, 5, false}}) {
    host->ClearCalls();
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, c.hour, c.minute, 0));
    // Losing focus is what schedules the reminder.
    rt().SendFocus(false);
    auto lines = host->CallLines();
    // Clearing comes first, then one new alarm. In the other order the clearing could remove the
    // alarm just set.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ClearNotification()");
    auto alarm = host->CallsTo("setNotificationAlarm").at(0).args;
    EXPECT_EQ(std::get<bool>(alarm[0]), c.nextDay) << c.hour << ":" << c.minute;
    EXPECT_EQ(std::get<int32_t>(alarm[1]), 0);
    // The last argument is random, so just its range is checked: 0 to 29, both included.
    int32_t randomTime = std::get<int32_t>(alarm[2]);
    EXPECT_GE(randomTime, 0);
    EXPECT_LE(randomTime, 29);
  }
  host->ClearCalls();
  // Coming back clears the reminder and sets no new one.
  rt().SendFocus(true);
  EXPECT_EQ(host->CallLines(), std::vector<std::string>{"ClearNotification()"});
}

TEST_F(PlatformTest, OneBridgeOnlyAndItIsFoundWhenPlaced) {
  // A bridge already in the scene must be taken up by Instance() rather than joined by a new one.
  auto* placed = engine::GameObject::Create("Platform")->AddComponent<Platform>();
  EXPECT_EQ(Platform::Instance(), placed);
  placed->OnVideoAdsFinished = [](bool) {};
  // The second bridge removes itself while it is being added; no frame is needed before it counts
  // as dead.
  auto* second = engine::GameObject::Create("Platform")->AddComponent<Platform>();
  EXPECT_FALSE(second->IsAlive());
  EXPECT_EQ(Platform::Instance(), placed);
  // Removing the duplicate must leave the first one's handler in place, or a video under way would
  // never pay.
  EXPECT_TRUE(placed->OnVideoAdsFinished);
  // It survives the scene change.
  rt().RegisterScene("Game", [] {});
  rt().LoadSceneNow("Game");
  EXPECT_EQ(Platform::Instance(), placed);
  EXPECT_TRUE(placed->IsAlive());
}

TEST_F(PlatformTest, QuitGameSchedulesFlushesThenAsksTheHost) {
  Platform* p = Platform::Instance();
  game::PlayerprefsManager::Instance()->SetValueString("QuitProbe", "kept", false);
  bool called = false;
  // Leaves a download pending, so that quitting has something to cancel.
  auto job = game::DownloadsManager::Instance()->DownloadAsset(
      "probe", "http://127.0.0.1:9/none", (data / "none").string(), [&](bool) { called = true; },
      5);
  ASSERT_EQ(game::DownloadsManager::Instance()->EnableList.size(), 1u);
  host->ClearCalls();
  p->QuitGame();
  // The host's quit call has to be last, since the app may end there and later steps might not
  // run.
  EXPECT_EQ(host->CallLines().back(), "QuitGame()");
  EXPECT_TRUE(game::DownloadsManager::Instance()->EnableList.empty());
  // Frames in which a cancelled download could still report; its callback must stay silent.
  Frames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(host->CallCount("setNotificationAlarm"), 1u);
  // Already on disk, before any end of frame.
  engine::KeyValueStore other(engine::Files::DataFolder() / "store.sqlite3");
  // A second store opened on the same file sees what was written there, not what the first still
  // holds in memory.
  EXPECT_EQ(other.GetString("QuitProbe", ""), "kept");
}

TEST_F(PlatformTest, LocalTestBuildsCarryTheDebugOverlay) {
  EXPECT_FALSE(Platform::Instance()->GetComponent<game::CustomDebugger>());
  Restart();
  // The flag is read while the bridge is being created, so it must be set before Instance() and
  // can be put back straight after. Putting it back keeps the overlay out of later tests.
  game::GameSettingData::IsLocalTest = true;
  Platform* p = Platform::Instance();
  game::GameSettingData::IsLocalTest = false;
  auto* debugger = p->GetComponent<game::CustomDebugger>();
  ASSERT_NE(debugger, nullptr);
  ASSERT_TRUE(debugger->debugerComponent);
  // The debugger must point at the component on the same object, not at another copy.
  EXPECT_EQ(debugger->debugerComponent.Get(), p->GetComponent<game::DebuggerComponent>());
  EXPECT_EQ(p->gameObject()->GetComponents<game::CustomDebugger>().size(), 1u);
}

TEST_F(PlatformTest, AppQuitDestroysTheBridge) {
  Platform* p = Platform::Instance();
  rt().Quit();
  EXPECT_FALSE(p->IsAlive());
  EXPECT_EQ(Platform::Instance(), nullptr);  // nothing new is made while quitting
}

}  // namespace

namespace {

// The desktop runner's host, end to end: the splash goes, a video becomes ready, plays, pays
// once and is recorded; the banner has a height.
TEST_F(PlatformTest, OnTheDesktopHostAVideoPaysOnceAndIsRecorded) {
  // The waits are short but far enough apart to tell the stages from each other. At 60 frames a
  // second, for example, 6 frames are 0.1 s, before the splash ends at 0.2 s, and 46 frames are
  // about 0.77 s, past the ad's 0.5 s.
  engine::DesktopHost::Settings s;
  s.splashSeconds = 0.2f;
  s.adReadySeconds = 0.5f;
  s.videoSeconds = 1.0f;
  auto desktop = std::make_shared<engine::DesktopHost>(s);
  engine::Host::Install(desktop);
  Platform* p = Platform::Instance();
  EXPECT_TRUE(Platform::IsNetworkReachable());
  EXPECT_GT(Platform::GetBannerHeight(), 0);
  Frames(6);
  EXPECT_FALSE(Platform::IsHaveshowFakeLoadingover);  // the host's cover still shows
  Frames(40);
  EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
  ASSERT_TRUE(p->IsVideoAdsReady());
  int paid = 0;
  p->OnVideoAdsFinished = [&](bool watched) { paid += watched ? 1 : 0; };
  p->ShowVideoAds();
  // Partway through the one-second video nothing may be paid. At 60 frames a second this is 0.5 s,
  // and the 40 frames after it bring the total to about 1.17 s.
  Frames(30);
  EXPECT_EQ(paid, 0);
  Frames(40);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(desktop->Events(),
            std::vector<std::string>{"video_show|video_show_param|video_finish"});
}

}  // namespace
