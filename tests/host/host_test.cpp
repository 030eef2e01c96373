/*
 * Checks how the game talks to its host platform: which host object is current, how a named call
 * is matched against its signature and answered, and how messages come back. Replies don't return
 * through the call. They wait in a queue that the runtime empties on the next frame, delivering to
 * the object named Platform, where the Receiver component logs them. The null, scripted and
 * desktop hosts are driven through the same interface. The installed host is shared state, and a
 * runtime reset puts the null host back.
 */
#include "engine/host/host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/host/desktop_host.h"
#include "engine/host/null_host.h"
#include "engine/host/scripted_host.h"
#include "tests/support/runtime_fixture.h"

namespace {

using engine::Host;
using engine::HostArgs;

// Stands in for the bridge: writes down every message it receives, with the frame.
class Receiver : public engine::Component {
 public:
  // One entry per message, written as name:argument@frame, so a single string comparison checks
  // the content and the delivery frame together.
  std::vector<std::string> got;

 protected:
  void Awake() override {
    for (const char* m : {"VideoAdsClosedCallBack", "VideoAdsSkipCallBack",
                          "InterstitialAdCallBack", "VideoAdsReadyCallBack", "OnBannerShow"}) {
      std::string name = m;
      // The handler copies name because it runs frames later, when the loop variable is gone.
      RegisterMessage(name, [this, name](const std::string& arg) {
        got.push_back(name + ":" + arg + "@" + std::to_string(engine::Time::FrameCount()));
      });
    }
  }
};

class HostTest : public testing_support::RuntimeTest {};

TEST_F(HostTest, NullHostGivesTheFixedDefaults) {
  // Nothing is installed here, yet Current still gives a usable object while Activity gives null.
  // Code that asks through Current therefore gets these fixed answers and needs no null check.
  auto host = Host::Current();
  EXPECT_FALSE(host->Reachable());
  EXPECT_EQ(Host::Activity(), nullptr);
  EXPECT_EQ(host->CallLong("internalGetTimeLeft"), -1);
  EXPECT_EQ(host->CallInt("getAPILevel"), 29);
  EXPECT_EQ(host->CallInt("GetBannerHeight"), 0);
  EXPECT_EQ(host->CallInt("GetTopSafe"), 0);
  EXPECT_EQ(host->CallInt("getPermissionState"), 0);
  EXPECT_FALSE(host->CallBool("CheckNetworkAccess"));
  EXPECT_FALSE(host->CallBool("internalIsVideoAdsReady"));
  EXPECT_FALSE(host->CallBool("internalShowInterstitialAdsReady"));
  EXPECT_FALSE(host->LocaleLanguage().has_value());
  EXPECT_FALSE(host->LocaleCountry().has_value());
}

TEST_F(HostTest, ActivityIsEmptyInDevelopmentBuildsAndAfterAReset) {
  auto scripted = std::make_shared<engine::ScriptedHost>();
  Host::Install(scripted);
  EXPECT_EQ(Host::Activity(), scripted);
  // Activity returns the installed host only while the build is not a development build and the
  // host reports itself reachable. Each condition is switched off alone to show that either one is
  // enough to give null.
  Host::SetDevelopmentBuild(true);
  EXPECT_EQ(Host::Activity(), nullptr);
  Host::SetDevelopmentBuild(false);
  scripted->reachable = false;
  EXPECT_EQ(Host::Activity(), nullptr);
  // Made reachable again first, so that only the reset can explain the null result that follows.
  scripted->reachable = true;
  rt().Reset();
  EXPECT_EQ(Host::Activity(), nullptr);  // a fresh run has the null host
}

TEST_F(HostTest, ScriptedHostRecordsCallsAndAnswersAsSet) {
  auto host = std::make_shared<engine::ScriptedHost>();
  Host::Install(host);
  EXPECT_EQ(host->CallInt("getAPILevel"), 29);  // unset: the default
  // Answers are set as integers whatever the result kind: 33 is read back by CallInt, and 1 is
  // read as true by CallBool.
  host->SetAnswer("getAPILevel", 33);
  host->SetAnswer("internalIsVideoAdsReady", 1);
  EXPECT_EQ(host->CallInt("getAPILevel"), 33);
  EXPECT_TRUE(host->CallBool("internalIsVideoAdsReady"));
  host->Call("setNotificationAlarm", HostArgs{true, 0, 17});
  host->Call("FirebaseTrackEventStr",
             HostArgs{std::string("a"), std::string("b"), std::string("c")});
  // The log keeps queries as well as commands, in call order, including the getAPILevel call that
  // got the default. Arguments keep their kind: the bool prints as true, the integers as digits,
  // and strings in quotes.
  EXPECT_EQ(host->CallLines(),
            (std::vector<std::string>{"getAPILevel()", "getAPILevel()", "internalIsVideoAdsReady()",
                                      "setNotificationAlarm(true, 0, 17)",
                                      "FirebaseTrackEventStr(\"a\", \"b\", \"c\")"}));
  EXPECT_EQ(host->CallCount("getAPILevel"), 2u);
}

TEST_F(HostTest, CallsWithAWrongSignatureAreRefused) {
  auto host = std::make_shared<engine::ScriptedHost>();
  Host::Install(host);
  host->SetAnswer("getAPILevel", 33);
  // The method returns an int, so asking for a long is refused and yields 0, not the 33 set above.
  EXPECT_EQ(host->CallLong("getAPILevel"), 0);             // wrong result kind
  host->Call("setNotificationAlarm", HostArgs{0, 0, 17});  // int where a bool goes
  host->Call("showToastShort", HostArgs{});                // missing argument
  host->Call("noSuchMethod");
  // Refused calls leave no trace in the call log. A caller's mistake shows up only as a console
  // line.
  EXPECT_TRUE(host->Calls().empty());
  EXPECT_TRUE(console->ContainsSubstring("wrong signature"));
  EXPECT_TRUE(console->Contains("Host has no method \"noSuchMethod\""));
}

TEST_F(HostTest, AnswersArriveAtTheStartOfTheNextFrameOnPlatform) {
  auto host = std::make_shared<engine::ScriptedHost>();
  Host::Install(host);
  auto* platform = engine::GameObject::Create("Platform")->AddComponent<Receiver>();
  // Ties a reply to a call: calling internalShowVideoAds queues the closed message with the
  // argument "rewarded".
  host->AnswerOnCall("internalShowVideoAds", "VideoAdsClosedCallBack", "rewarded");
  Frames(1);
  host->Call("internalShowVideoAds");
  EXPECT_TRUE(platform->got.empty());  // never inside the call
  EXPECT_EQ(Host::PendingCount(), 1u);
  Frames(1);
  // The call was made after frame 1, so its reply carries frame 2.
  EXPECT_EQ(platform->got, std::vector<std::string>{"VideoAdsClosedCallBack:rewarded@2"});
  // Send queues a message without any call behind it, and it follows the same one-frame path.
  host->Send("InterstitialAdCallBack", "x");
  Frames(1);
  EXPECT_EQ(platform->got.back(), "InterstitialAdCallBack:x@3");
}

TEST_F(HostTest, MessagesWithoutAPlatformObjectAreDroppedWithALine) {
  auto host = std::make_shared<engine::ScriptedHost>();
  Host::Install(host);
  // No object named Platform exists in this test. The frame still takes the message off the queue,
  // so it does not wait for a Platform object created later.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(1);
  EXPECT_EQ(Host::PendingCount(), 0u);
  EXPECT_TRUE(console->ContainsSubstring("Host message VideoAdsClosedCallBack dropped"));
}

TEST_F(HostTest, DesktopHostShowsAdsLikeAPhone) {
  // Short times keep the run small: the frames below add up to 0.6 s and then 1.1 s, enough to
  // pass each of these delays.
  engine::DesktopHost::Settings s;
  s.splashSeconds = 0.1f;
  s.adReadySeconds = 0.5f;
  s.videoSeconds = 1.0f;
  s.interstitialSeconds = 0.5f;
  auto host = std::make_shared<engine::DesktopHost>(s);
  Host::Install(host);
  auto* platform = engine::GameObject::Create("Platform")->AddComponent<Receiver>();
  EXPECT_TRUE(host->Reachable());
  EXPECT_TRUE(host->CallBool("CheckNetworkAccess"));
  EXPECT_GT(host->CallInt("GetBannerHeight"), 0);
  EXPECT_GT(host->CallLong("internalGetTimeLeft"), 0);
  EXPECT_FALSE(host->CallBool("internalIsVideoAdsReady"));
  // 0.6 s is past both the 0.1 s splash and the 0.5 s ad loading time, so the time left has run
  // out and the ads are ready.
  Frames(12, 0.05f);  // 0.6 s
  EXPECT_LE(host->CallLong("internalGetTimeLeft"), 0);
  EXPECT_TRUE(host->CallBool("internalIsVideoAdsReady"));
  EXPECT_TRUE(host->CallBool("internalShowInterstitialAdsReady"));
  host->Call("internalShowVideoAds");
  EXPECT_FALSE(host->CallBool("internalIsVideoAdsReady"));  // playing
  host->Call("internalShowAdsInterstitial");
  // 1.1 s covers the 1 s video and the 0.5 s interstitial. Both began together, so the shorter
  // interstitial reports first although it was asked for second.
  Frames(22, 0.05f);
  std::vector<std::string> kinds;
  // The frame number is cut off at the @, leaving only the order and the arguments to compare.
  for (auto& g : platform->got) kinds.push_back(g.substr(0, g.find('@')));
  EXPECT_EQ(kinds, (std::vector<std::string>{
                       "VideoAdsReadyCallBack:", "InterstitialAdCallBack:interstitial",
                       "VideoAdsClosedCallBack:rewarded"}));
  host->Call("showToastShort", HostArgs{std::string("Dark mode")});
  host->Call("VibrateMid");
  EXPECT_TRUE(console->Contains("[Host] showToastShort(\"Dark mode\")"));
  EXPECT_TRUE(console->Contains("[Host] VibrateMid()"));
}

TEST_F(HostTest, DesktopLocaleComesFromTheEnvironment) {
  engine::DesktopHost host;
  const char* saved = std::getenv("LC_ALL");
  // Copied before the loop because setenv may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  struct Case {
    const char* value;
    std::optional<std::string> lang, country;
  };
  // The encoding after the dot is ignored, a bare language has no country, and "C" gives neither.
  // "../x_y" has an underscore but its first part is no language code, so it is rejected whole.
  for (const Case& c :
       {Case{"de_AT.UTF-8", "de", "AT"}, Case{"pt_BR", "pt", "BR"}, Case{"fr", "fr", std::nullopt},
        Case{"C", std::nullopt, std::nullopt}, Case{"../x_y", std::nullopt, std::nullopt}}) {
    setenv("LC_ALL", c.value, 1);
    // The same host object answers for each case, so the variable must be read at the time of the
    // call and not when the host is built.
    EXPECT_EQ(host.LocaleLanguage(), c.lang) << c.value;
    EXPECT_EQ(host.LocaleCountry(), c.country) << c.value;
  }
  // The environment belongs to the whole process, so a variable that was unset must be unset
  // again, not left empty, or later tests would see a different locale.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
