// The player waits behind the cloud while a map downloads: the clouds come in, the bar fills
// as the bytes arrive, and only then does the game go on behind them. With the network gone
// the no-network panel asks to retry, once per press, until the server answers again. The
// rating and upgrade prompts are answered with taps at their buttons' screen points, and the
// offscreen window shows what each of these screens looks like.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/bundles/asset_bundle_data.h"
#include "content/resources_manager.h"
#include "content/update/download_helper.h"
#include "content/update/file_update_helper.h"
#include "engine/data/files.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "engine/ui/text.h"
#include "foundation/user_infor.h"
#include "interface/game_hooks.h"
#include "interface/ui_ad_loading.h"
#include "interface/ui_cloud.h"
#include "interface/ui_connect.h"
#include "interface/ui_download.h"
#include "interface/ui_game_ad.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"
#include "interface/ui_upgrade.h"
#include "scenes/game_scene.h"
#include "tests/support/content_server.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "tools/packer.h"

namespace testing_support {
namespace {

using game::FileUpdateHelper;
using game::GameHooks;
using game::ResourcesManager;
using game::UIManager;

constexpr int kW = 540, kH = 960;

// The game scene over a content server that holds one on-demand map bundle, a host that
// says whether the network is there, and an offscreen window to look through.
class CloudScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    // A player who has played before: the start-up ends on the home page.
    game::UserInfor::SetLevel(2);
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    // A map bundle of 600 kB (that does not pack smaller) that only the server has.
    work.Write("assets/bundles.json", R"({"dataVersion": "7", "bundles": [
        {"asset": "Res/Maps/forest", "short": "forest.prefab", "onDemand": true}]})");
    std::string body(600 * 1024, 'x');
    uint32_t seed = 12345;
    for (char& c : body) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
    work.Write("assets/Res/Maps/forest/forest.txt", body);
    tools::PackOptions options;
    options.assetsDir = (work / "assets").string();
    options.packagedDir = (work / "packed").string();
    options.serverDir = (work / "served/Quillory").string();
    tools::PackResult result;
    std::string error;
    ASSERT_TRUE(tools::PackContent(options, &result, &error)) << error;
    // The content's index is the one the last update kept in the data folder.
    engine::Files::MakeFolders(FileUpdateHelper::UpdateFileSavePath());
    auto index = engine::Files::ReadBytes(work / "packed/UpdateInfo/updatefilesbin.txt.ab");
    ASSERT_TRUE(index);
    engine::Files::WriteAtomic(
        FileUpdateHelper::UpdateFileSavePath() + "/updatefilesbin.txt.ab",
        std::string_view(reinterpret_cast<const char*>(index->data()), index->size()));
    server = std::make_unique<tools::ContentServer>((work / "served").string());
    ASSERT_TRUE(server->Start());
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("CheckNetworkAccess", 1);
    engine::Host::Install(host);
    FileUpdateHelper::ContentHost = server->BaseUrl();
    FileUpdateHelper::Instance()->mServerDataVersion = "7";

    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(110);  // the loading overlay fills its bar and closes
    manager = UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    cloud = dynamic_cast<game::UICloud*>(manager->ui_cloud.Get());
    ASSERT_NE(cloud, nullptr);
    bool inited = false;
    ResourcesManager::Instance()->InitInfo([&](bool ok) { inited = ok; });
    ASSERT_TRUE(Pump([&] { return inited; }));
    ASSERT_TRUE(ResourcesManager::Instance()->GetAssetData("forest.prefab"));
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    WithStore::TearDown();
  }

  bool Pump(const std::function<bool()>& done, int maxFrames = 30000) {
    return test_support::PumpUntil(
        done, [this] { Frames(1); }, maxFrames);
  }
  std::string ServedPath() {
    return "/Quillory/Android/RES_7/AssetBundles/" +
           ResourcesManager::Instance()->GetAssetData("forest.prefab")->FolderPathName;
  }
  std::string LocalCopy() {
    return FileUpdateHelper::BundleLocalPath(
        *ResourcesManager::Instance()->GetAssetData("forest.prefab"));
  }
  std::shared_ptr<game::DownloadHelper> StartJob() {
    return ResourcesManager::Instance()->CheckDownloadBundles({"forest.prefab"}, true, nullptr);
  }
  bool TapButton(engine::GameObject* go) {
    if (!ui.TapObject(go)) return false;
    Frames(20);
    return true;
  }
  void Back() {
    engine::InputDriver::KeyTap(engine::KeyCode::Escape);
    Frames(20);
  }
  Picture Shot(const char* name) { return testing_support::Shot(window, name); }
  static size_t Colours(const Picture& p) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
      colours.insert(p.rgba[i] | (p.rgba[i + 1] << 8) | (p.rgba[i + 2] << 16));
    return colours.size();
  }
  float LeftCloudX() {
    auto* left = dynamic_cast<engine::RectTransform*>(
        cloud->gameObject()->Find("AnimaRoot/Left")->transform());
    return left->anchoredPosition().x;
  }

  test_support::ScratchFolder work;
  std::unique_ptr<tools::ContentServer> server;
  std::shared_ptr<engine::ScriptedHost> host;
  engine::DesktopWindow window;
  UIManager* manager = nullptr;
  game::UICloud* cloud = nullptr;
};

TEST_F(CloudScenario, WithNothingToWaitForTheMiddleComesWhenTheCloudsHaveCovered) {
  int mid = 0;
  UIManager::ShowCloud([&] { ++mid; });
  Frames(1);
  EXPECT_EQ(manager->GetTopUI(), cloud);
  EXPECT_LT(LeftCloudX(), -1000);  // still coming in
  Frames(27);
  EXPECT_EQ(mid, 0);
  Frames(4);  // the half-second cover is over
  EXPECT_EQ(mid, 1);
  EXPECT_NEAR(LeftCloudX(), -270, 1);
  EXPECT_LT(cloud->LoadingGroup->alpha, 0.5f);  // no bar without a download
  // The back key does nothing to the cloud.
  Back();
  EXPECT_EQ(manager->GetTopUI(), cloud);
  bool lifted = false;
  UIManager::CloseCloud([&] { lifted = true; });
  Frames(40);
  EXPECT_TRUE(lifted);
  EXPECT_EQ(mid, 1);
  EXPECT_FALSE(cloud->gameObject()->activeSelf());
  EXPECT_EQ(manager->GetTopUI(), nullptr);
}

TEST_F(CloudScenario, TheCloudStaysUntilTheDownloadHasSucceededThenLifts) {
  // Slow enough that the clouds are in long before the last byte.
  server->SetFault(ServedPath(), {tools::Fault::Trickle, 15, 0, 32 * 1024});
  auto job = StartJob();
  ASSERT_TRUE(job);
  bool mid = false, earlyMid = false;
  UIManager::ShowCloud(
      {"forest.prefab"}, job,
      [&] {
        mid = true;
        earlyMid = !job->IsDownloadSuccess;
      },
      false);
  Frames(32);
  ASSERT_FALSE(job->IsFinishDown);
  EXPECT_FALSE(mid);
  EXPECT_GT(cloud->LoadingGroup->alpha, 0.5f);  // the bar shows while the map comes
  const float early = cloud->ProgressSlider->value();
  EXPECT_GE(early, 0.075f);
  Shot("cloud_downloading");
  ASSERT_TRUE(Pump([&] { return mid; }));
  EXPECT_FALSE(earlyMid);
  EXPECT_TRUE(job->IsDownloadSuccess);
  EXPECT_FLOAT_EQ(cloud->ProgressSlider->value(), 1);
  EXPECT_TRUE(engine::Files::Exists(LocalCopy()));
  EXPECT_EQ(server->RequestCount(ServedPath()), 1);
  // The game lifts the cloud once the new map is in place.
  bool lifted = false;
  UIManager::CloseCloud([&] { lifted = true; });
  Frames(40);
  EXPECT_TRUE(lifted);
  EXPECT_EQ(manager->GetTopUI(), nullptr);
}

TEST_F(CloudScenario, WithoutNetworkEachRetryAsksOnceUntilTheServerIsBack) {
  server->SetFault(ServedPath(), {tools::Fault::ServerError});
  host->SetAnswer("CheckNetworkAccess", 0);
  auto job = StartJob();
  ASSERT_TRUE(job);
  ASSERT_TRUE(Pump([&] { return job->IsFinishDown; }));
  ASSERT_FALSE(job->IsDownloadSuccess);
  bool mid = false;
  UIManager::ShowCloud(
      {"forest.prefab"}, job, [&] { mid = true; }, false);
  Frames(32);
  // The job had failed while the clouds came in: the no-network panel says "Retry" over them.
  auto* connect = manager->CachedPanel<game::UIConnect>("ConnectPanel");
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(manager->GetTopUI(), connect);
  EXPECT_EQ(connect->OkText->text(), "Retry");
  Frames(20);
  Picture p = Shot("cloud_no_network");
  const Box ok = ScreenBox(connect->OkBtn.Get());
  const uint8_t* face = p.At(ok.cx(), ok.y0 + 8);
  EXPECT_GT(face[1], face[0]);  // the green button over the cloud
  EXPECT_TRUE(WhiteInk(p, ok));

  // Still down: a press asks once more a second later, and the panel comes back.
  ASSERT_TRUE(TapButton(connect->OkBtn.Get()));
  EXPECT_NE(manager->GetTopUI(), connect);
  ASSERT_TRUE(Pump([&] { return manager->GetTopUI() == connect; }));
  EXPECT_EQ(server->RequestCount(ServedPath()), 2);
  EXPECT_FALSE(mid);

  // The network and the server are back: one more press, one more request, and on it goes.
  server->ClearFaults();
  host->SetAnswer("CheckNetworkAccess", 1);
  Frames(20);
  ASSERT_TRUE(TapButton(connect->OkBtn.Get()));
  ASSERT_TRUE(Pump([&] { return mid; }));
  EXPECT_EQ(server->RequestCount(ServedPath()), 3);
  EXPECT_TRUE(engine::Files::Exists(LocalCopy()));
  EXPECT_EQ(manager->GetTopUI(), cloud);
}

TEST_F(CloudScenario, NoNetworkOnAMenuDownloadSaysOk) {
  host->SetAnswer("CheckNetworkAccess", 0);
  EXPECT_FALSE(ResourcesManager::Instance()->CheckAssetCanDownload({"forest.prefab"}));
  auto* connect = manager->CachedPanel<game::UIConnect>("ConnectPanel");
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(manager->GetTopUI(), connect);
  EXPECT_EQ(connect->OkText->text(), "OK");
  Frames(20);
  Back();  // the back key closes it; the panel is kept for next time
  EXPECT_EQ(manager->GetTopUI(), nullptr);
  EXPECT_EQ(manager->CachedPanel<game::UIConnect>("ConnectPanel"), connect);
}

TEST_F(CloudScenario, TheDownloadPanelCountsUpAndTheOkButtonLeavesTheJobRunning) {
  server->SetFault(ServedPath(), {tools::Fault::Trickle, 15, 0, 32 * 1024});
  auto job = StartJob();
  int finished = 0, left = 0;
  game::UIDownload* download = manager->ui_download();
  ASSERT_NE(download, nullptr);
  download->ShowUI(
      {"forest.prefab"}, job, [&] { ++finished; }, [&] { ++left; });
  EXPECT_GE(download->MidProgress, 20);
  EXPECT_LE(download->MidProgress, 30);
  Frames(30);
  EXPECT_NE(download->ProgressText->text(), "0.00%");
  EXPECT_EQ(download->ProgressText->text().back(), '%');
  Shot("download");
  engine::Ref<game::UIDownload> held(download);
  ASSERT_TRUE(TapButton(download->OkBtn->gameObject()));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(held);  // destroyed on close
  ASSERT_TRUE(Pump([&] { return job->IsFinishDown; }));
  EXPECT_TRUE(job->IsDownloadSuccess);  // the job went on without the panel
  EXPECT_EQ(finished, 0);
}

TEST_F(CloudScenario, TheCloudOverADownloadPanelClosesItAtOnce) {
  server->SetFault(ServedPath(), {tools::Fault::Trickle, 15, 0, 32 * 1024});
  auto job = StartJob();
  int left = 0;
  game::UIDownload* download = manager->ui_download();
  download->ShowUI({"forest.prefab"}, job, nullptr, [&] { ++left; });
  engine::Ref<game::UIDownload> held(download);
  Frames(20);
  bool mid = false;
  UIManager::ShowCloud(
      {"forest.prefab"}, job, [&] { mid = true; }, true);
  Frames(12);  // a quick cover: the clip starts near its end
  EXPECT_FALSE(held);
  EXPECT_EQ(left, 0);  // closed without its callbacks
  ASSERT_TRUE(Pump([&] { return mid; }));
}

TEST_F(CloudScenario, RatingPromptAnsweredByTapsDuringALevel) {
  std::vector<bool> pauses;
  int finishRate = 0;
  GameHooks::curGameType = [] { return game::GameType::Find; };
  GameHooks::CurrentGameState = [] { return game::GameState::InGame; };
  GameHooks::SetPauseState = [&](bool pause) { pauses.push_back(pause); };
  GameHooks::FinishRate = [&] { ++finishRate; };
  int closed = 0;
  game::UIRate* rate = manager->ui_rate();
  ASSERT_NE(rate, nullptr);
  rate->ShowUI([&] { ++closed; });
  EXPECT_TRUE(game::UserInfor::HaveRate());  // asked, in a find level, whatever comes
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_FALSE(manager->CanClickBtnInGamePlay());
  Frames(20);

  // The picture: a framed box with the two answers where the template puts them.
  const Picture p = Shot("rate");
  EXPECT_GT(Colours(p), 600u);
  for (auto [button, green] : {std::pair{rate->RateBtn.Get(), true}, {rate->NoBtn.Get(), false}}) {
    const Box b = ScreenBox(button->gameObject());
    const uint8_t* face = p.At(b.cx(), b.y0 + 8);
    EXPECT_EQ(face[1] > face[0], green) << button->gameObject()->name();
    auto ink = WhiteInk(p, b);
    ASSERT_TRUE(ink) << button->gameObject()->name();
    EXPECT_NEAR((ink->x0 + ink->x1) / 2, b.cx(), 4);
  }
  const Box close = ScreenBox(rate->CloseBtn->gameObject());
  const uint8_t* red = p.At(close.cx(), close.y0 + 6);
  EXPECT_GT(red[0], red[1] + 60);
  EXPECT_GT(close.cx(), kW / 2);

  // "Not now": closed, level resumed, callback once, no rating flow, and a fresh panel next.
  engine::Ref<game::UIRate> first(rate);
  ASSERT_TRUE(TapButton(rate->NoBtn->gameObject()));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(manager->GetTopUI(), nullptr);
  EXPECT_TRUE(manager->CanClickBtnInGamePlay());
  EXPECT_FALSE(first);
  EXPECT_EQ(host->CallCount("internalRating"), 0u);

  // "Rate": both flags, the director told, the host's rating flow opened.
  rate = manager->ui_rate();
  ASSERT_NE(rate, nullptr);
  rate->ShowUI([&] { ++closed; });
  Frames(20);
  ASSERT_TRUE(TapButton(rate->RateBtn->gameObject()));
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(game::UserInfor::HaveRateCat());
  EXPECT_EQ(finishRate, 1);
  EXPECT_EQ(host->CallCount("internalRating"), 1u);

  // The corner button and the back key close it as "Not now" does.
  manager->ui_rate()->ShowUI([&] { ++closed; });
  Frames(20);
  ASSERT_TRUE(TapButton(manager->ui_rate()->CloseBtn->gameObject()));
  manager->ui_rate()->ShowUI([&] { ++closed; });
  Frames(20);
  Back();
  EXPECT_EQ(closed, 4);
  EXPECT_EQ(host->CallCount("internalRating"), 1u);
  EXPECT_EQ(manager->GetTopUI(), nullptr);
}

TEST_F(CloudScenario, UpgradePromptForcedHasNoWayOutButTheStore) {
  // The optional prompt first: its corner button closes it and the start-up chain goes on.
  int optionalDone = 0;
  game::UIUpgrade* optional = manager->ui_upgrade();
  ASSERT_NE(optional, nullptr);
  optional->ShowUI([&] { ++optionalDone; }, false);
  Frames(20);
  Shot("upgrade");
  engine::Vec2 closePoint;
  ASSERT_TRUE(UiDriver::ScreenCenterOf(optional->closeBtn.Get(), closePoint));
  ui.Tap(closePoint);
  Frames(20);
  EXPECT_EQ(optionalDone, 1);
  EXPECT_EQ(manager->GetTopUI(), nullptr);

  int forcedDone = 0;
  game::UIUpgrade* forced = manager->ui_upgrade();
  ASSERT_NE(forced, nullptr);
  forced->ShowUI([&] { ++forcedDone; }, true);
  Frames(20);
  EXPECT_FALSE(forced->closeBtn->activeSelf());
  ui.Tap(closePoint);  // where the close button would be
  Frames(20);
  Back();
  EXPECT_EQ(manager->GetTopUI(), forced);
  EXPECT_EQ(forcedDone, 0);
  // Only the store: the prompt stays for when the player comes back.
  ASSERT_TRUE(TapButton(forced->upgradeBtn.Get()));
  ASSERT_TRUE(TapButton(forced->upgradeBtn.Get()));
  EXPECT_EQ(host->CallCount("internalUpgrade"), 2u);
  EXPECT_EQ(manager->GetTopUI(), forced);
  EXPECT_EQ(forcedDone, 0);
}

TEST_F(CloudScenario, TheCloudCoversTheWholeScreenInTheDayOrTheNightLook) {
  UIManager::ShowCloud(nullptr);
  Frames(32);
  Picture day = Shot("cloud_day");
  EXPECT_GT(Colours(day), 150u);
  // Bright sky-white everywhere: nothing of the home page shows through.
  for (int y = 40; y < kH; y += 120)
    for (int x = 20; x < kW; x += 100) {
      const uint8_t* px = day.At(x, y);
      EXPECT_GT(px[2], 200) << x << "," << y;
      EXPECT_GE(px[2] + 8, px[0]) << x << "," << y;
    }
  UIManager::CloseCloud(nullptr);
  Frames(40);

  // The cat mode's night cloud, tinted in dark mode.
  GameHooks::curGameType = [] { return game::GameType::FindCat; };
  game::UserInfor::SetDarkMode(true);
  UIManager::ShowCloud(nullptr);
  Frames(32);
  EXPECT_EQ(cloud->gameObject()->Find("AnimaRoot"), cloud->blackcloud->gameObject());
  EXPECT_FALSE(cloud->normalcloud->gameObject()->activeSelf());
  ASSERT_FALSE(cloud->BlackImages.empty());
  EXPECT_EQ(cloud->BlackImages[0]->color(), game::GameDefine::DarkColor);
  Picture night = Shot("cloud_night");
  for (int y = 40; y < kH; y += 120)
    for (int x = 20; x < kW; x += 100) {
      const uint8_t* px = night.At(x, y);
      EXPECT_LT(px[0] + px[1] + px[2], 3 * 150) << x << "," << y;  // dark all over
    }
}

TEST_F(CloudScenario, AdOverlaysLookTheirPart) {
  game::UIAdLoading* ads = manager->ui_ad();
  ASSERT_NE(ads, nullptr);
  ads->ShowVideo(nullptr);
  Frames(60 * 5 + 10);  // no video: the cancel button after five seconds
  EXPECT_GT(ads->CancleGroup->alpha, 0.5f);
  Picture p = Shot("ads_cancel");
  EXPECT_TRUE(WhiteInk(p, ScreenBox(ads->CancleBtn->gameObject())));
  ASSERT_TRUE(TapButton(ads->CancleBtn->gameObject()));
  EXPECT_FALSE(ads->isShow);

  GameHooks::curGameType = [] { return game::GameType::Find; };
  GameHooks::MapCounts = [] { return game::MapFindCounts{15, 60}; };
  GameHooks::FirstPlayLevel = [] { return true; };
  game::UIGameAd* notice = manager->ui_gamead();
  ASSERT_NE(notice, nullptr);
  notice->ShowUI();
  Frames(20);
  EXPECT_NE(notice->InfoText->text().find("<color=#943C69>5</color> items left"),
            std::string::npos);
  Shot("game_ad");
  ASSERT_TRUE(TapButton(notice->OkBtn->gameObject()));
  Frames(20);  // the interstitial, 0.2 s, then the close clip
  EXPECT_FALSE(notice->isShow);
}

}  // namespace
}  // namespace testing_support
