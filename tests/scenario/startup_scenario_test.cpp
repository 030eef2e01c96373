// The player starts the game against the content server: the first start fetches the
// configuration, the dependency file and the "Data" bundle and reaches the home; the next start
// works offline from what the first one saved; a newer data version downloads only what changed;
// a server that is down, slow or sends wrong bytes ends in the fallback the game promises. The
// loading bars run at their rates and hand over across the scene switch.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/net/http_request.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/user_infor.h"
#include "interface/game_load_manager.h"
#include "interface/ui_fake_loading.h"
#include "interface/ui_loading.h"
#include "interface/ui_manager.h"
#include "interface/ui_top.h"
#include "scenes/start_scene.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fixture.h"
#include "tools/content_server.h"
#include "tools/packer.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using game::FileUpdateHelper;
using game::UserInfor;
using tools::Fault;

const fs::path kBuild = fs::path(SPYGLASS_PACKAGED_DIR).parent_path();
const std::string kConfig = "/Quillory/Android/GameConfig.json";

std::string Index(const std::string& version) {
  return "/Quillory/Android/RES_" + version + "/UpdateInfo/updatefilesbin.txt.ab";
}
std::string DataBundle(const std::string& version) {
  return "/Quillory/Android/RES_" + version + "/AssetBundles/assets.data.ab";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A newer data version on a server of its own: the demo assets with `edit` applied, the
// manifest's server version and the served configuration set to `version`.
std::unique_ptr<tools::ContentServer> PackVersion(
    const TempFolder& work, const std::string& version,
    const std::function<void(const fs::path&)>& edit) {
  const fs::path assets = work / ("assets_" + version);
  fs::copy(fs::path(SPYGLASS_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path manifest = assets / "bundles.json";
  std::string text = ReadFile(manifest);
  text.replace(text.find("\"262\""), 5, "\"" + version + "\"");
  WriteFile(manifest, text);
  const fs::path served = assets / "Server" / "Android" / "GameConfig.json";
  text = ReadFile(served);
  text.replace(text.find("\"262\""), 5, "\"" + version + "\"");
  WriteFile(served, text);
  if (edit) edit(assets);
  tools::PackOptions options;
  options.assetsDir = assets.string();
  options.generatedDir = (kBuild / "art").string();
  options.packagedDir = (work / ("packaged_" + version)).string();
  options.serverDir = (work / ("served_" + version) / "Quillory").string();
  tools::PackResult result;
  std::string error;
  EXPECT_TRUE(tools::PackContent(options, &result, &error)) << error;
  EXPECT_EQ(result.serverDataVersion, version);
  auto server = std::make_unique<tools::ContentServer>((work / ("served_" + version)).string());
  EXPECT_TRUE(server->Start());
  return server;
}

class StartUpScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    server = std::make_unique<tools::ContentServer>((kBuild / "content_root").string());
    ASSERT_TRUE(server->Start());
  }
  void TearDown() override {
    WithStore::TearDown();
    FileUpdateHelper::ContentHost = FileUpdateHelper::kDefaultContentHost;
  }

  // A fresh run of the app on the same data folder, against `host` ("" is the server).
  void Launch(const std::string& host = "", bool online = true) {
    rt().Reset();
    engine::KeyValueStore::CloseShared();
    game::DataManager::ClearAllData();
    phone = std::make_shared<engine::ScriptedHost>();
    phone->SetAnswer("CheckNetworkAccess", online ? 1 : 0);
    engine::Host::Install(phone);
    FileUpdateHelper::ContentHost = host.empty() ? server->BaseUrl() : host;
    game::StartScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("StartScene"));
    // The release build switches the log off; these tests read the start-up's lines.
    game::PVLog::SetLogLevel(game::PVLog::Level::DEBUG);
  }
  static std::string ClosedServer() {
    tools::ContentServer closed(fs::temp_directory_path().string());
    closed.Start();
    const std::string url = closed.BaseUrl();
    closed.Stop();
    return url;
  }

  // Frames of 1/60 s with a little real time each, for the server's answers.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  bool InGame() const {
    game::UIManager* m = game::UIManager::Instance();
    return engine::Runtime::Get().ActiveScene()->name() == "GameScene" && m && m->AfterShowInit;
  }
  int TimesLogged(const std::string& text) const {
    int times = 0;
    for (auto& [channel, line] : console->Lines())
      if (line.find(text) != std::string::npos) ++times;
    return times;
  }
  bool Logged(const std::string& text) const { return TimesLogged(text) > 0; }
  // Every path of the served tree that was asked for.
  std::set<std::string> Requested(const tools::ContentServer& s, const fs::path& root) const {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string path = "/" + fs::relative(entry.path(), root).generic_string();
      if (entry.is_regular_file() && s.RequestCount(path) > 0) paths.insert(path);
    }
    return paths;
  }
  fs::path Local(const std::string& relative) const { return data / relative; }
  std::string IndexVersion() {
    return game::PlayerprefsManager::Instance()->GetValueString(FileUpdateHelper::kIndexVersionKey,
                                                                "");
  }

  std::unique_ptr<tools::ContentServer> server;
  std::shared_ptr<engine::ScriptedHost> phone;
  TempFolder work;
};

TEST_F(StartUpScenario, FirstStartDownloadsTheUpdateAndTheNextStartWorksOffline) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_EQ(Requested(*server, kBuild / "content_root"),
            (std::set<std::string>{kConfig, Index("262"), DataBundle("262")}));
  EXPECT_EQ(UserInfor::DataVersion(), "262");
  EXPECT_EQ(IndexVersion(), "262");
  EXPECT_TRUE(fs::exists(Local("GameConfig.json")));
  EXPECT_TRUE(fs::exists(Local("AssetBundles/assets.data.ab")));
  // The tables came out of the downloaded bundle, not the built-in copies.
  EXPECT_FALSE(Logged("mDataBundle == null"));
  EXPECT_NE(game::DataManager::GetLevelDataByID(1), nullptr);
  EXPECT_FALSE(game::UITop::IsShow());

  // The restart notification makes the picture cache set itself up again.
  EXPECT_TRUE(game::PictureManager::Instance()->isInit);
  game::GameLoadManager::OnGameRestart().Invoke();
  EXPECT_FALSE(game::PictureManager::Instance()->isInit);

  // The next start has no network: everything comes from the data folder. The phone now
  // speaks Spanish, and so does the game.
  Launch(ClosedServer(), false);
  phone->language = "es";
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_EQ(UserInfor::Localization(), game::LocalizationType::es);
  EXPECT_EQ(FileUpdateHelper::Instance()->mServerDataVersion, "262");
  EXPECT_EQ(UserInfor::DataVersion(), "262");
  EXPECT_FALSE(Logged("mDataBundle == null"));
  EXPECT_FALSE(Logged("Download UpdateFiles.info Failed!"));
  EXPECT_NE(game::DataManager::GetLevelDataByID(1), nullptr);
}

TEST_F(StartUpScenario, ANewerDataVersionDownloadsOnlyWhatChanged) {
  Launch();
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  const std::string key = "1700008";  // the OK button's text
  ASSERT_NE(game::DataManager::GetLocalizationData(key), nullptr);

  // 263 changes one text of the design tables: the index and the tables' bundle come again.
  auto renameOk = [&](const fs::path& assets) {
    const fs::path table = assets / "Data" / "LocalizationData.csv";
    std::string csv = ReadFile(table);
    // KEY, ChineseCN, Chinese, then English.
    size_t cell = csv.find("\n*," + key + ",");
    ASSERT_NE(cell, std::string::npos);
    cell += 3 + key.size();
    for (int skip = 0; skip < 2; ++skip) cell = csv.find(',', cell + 1);
    csv.insert(cell + 1, "Okay ");
    WriteFile(table, csv);
  };
  auto v263 = PackVersion(work, "263", renameOk);
  // While 263's index cannot be had, the device stays on 262: its index, its addresses and its
  // tables together.
  v263->SetFault(Index("263"), {.fault = Fault::NotFound});
  Launch(v263->BaseUrl());
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_TRUE(Logged("Download UpdateFiles.info Failed!"));
  EXPECT_EQ(FileUpdateHelper::Instance()->mServerDataVersion, "262");
  EXPECT_EQ(Requested(*v263, work / "served_263"), (std::set<std::string>{kConfig, Index("263")}));
  EXPECT_EQ(UserInfor::DataVersion(), "262");
  EXPECT_FALSE(Logged("mDataBundle == null"));
  EXPECT_EQ(game::DataManager::GetLocalizationData(key)->English, "OK");

  v263->ClearFaults();
  Launch(v263->BaseUrl());
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_EQ(Requested(*v263, work / "served_263"),
            (std::set<std::string>{kConfig, Index("263"), DataBundle("263")}));
  EXPECT_EQ(UserInfor::DataVersion(), "263");
  EXPECT_EQ(game::DataManager::GetLocalizationData(key)->English.rfind("Okay ", 0), 0u);

  // 264 keeps 263's tables: only the index comes; the bundle on the device is current.
  auto v264 = PackVersion(work, "264", renameOk);
  Launch(v264->BaseUrl());
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_EQ(Requested(*v264, work / "served_264"), (std::set<std::string>{kConfig, Index("264")}));
  EXPECT_EQ(UserInfor::DataVersion(), "264");
  EXPECT_EQ(IndexVersion(), "264");
}

// Whatever the server does wrong, the start reaches the home on what the device has, and
// nothing it sent replaces a good copy.
TEST_F(StartUpScenario, AServerDownSlowOrWrongEndsInTheFallback) {
  struct Case {
    const char* what;
    std::string path;  // the faulty path; empty: no server at all
    tools::FaultRule rule;
    const char* storedVersion;  // the data version stored at the end of the start
    const char* line;           // what the start says about it
    const char* keptConfig;     // the data version the configuration on the device names
  };
  const Case cases[] = {
      {"server down", "", {}, "261", "Download Fail=", "261"},
      // The late document is saved for the next start.
      {"configuration slow",
       kConfig,
       {.fault = Fault::Slow, .delayMs = 1500},
       "261",
       "save config file:",
       "262"},
      {"configuration garbled",
       kConfig,
       {.fault = Fault::WrongBytes},
       "261",
       "is no configuration; the copy on the device stays",
       "261"},
      {"configuration 500", kConfig, {.fault = Fault::ServerError}, "261", "Download Fail=", "261"},
      {"index garbled",
       Index("262"),
       {.fault = Fault::WrongBytes},
       "",
       "holds no dependency file; the index on the device stays",
       "262"},
      {"index cut off",
       Index("262"),
       {.fault = Fault::CutOff, .cutAfter = 10},
       "",
       "Download UpdateFiles.info Failed!",
       "262"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data.path());
    fs::create_directories(data.path());
    server->ClearFaults();
    if (!c.path.empty()) server->SetFault(c.path, c.rule);
    Launch(c.path.empty() ? ClosedServer() : "", !c.path.empty());
    ASSERT_TRUE(RunUntil([&] { return InGame(); }));
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(UserInfor::DataVersion(), c.storedVersion);
    // The packaged content serves, with the built-in tables, and nothing of 262 was fetched.
    EXPECT_EQ(FileUpdateHelper::Instance()->mServerDataVersion, "261");
    EXPECT_EQ(server->RequestCount(DataBundle("262")), 0);
    EXPECT_TRUE(Logged("mDataBundle == null"));
    EXPECT_NE(game::DataManager::GetLevelDataByID(1), nullptr);
    EXPECT_EQ(IndexVersion(), "");
    const std::string kept = "\"Base\": \"" + std::string(c.keptConfig) + "\"";
    EXPECT_TRUE(RunUntil(
        [&] { return ReadFile(Local("GameConfig.json")).find(kept) != std::string::npos; }, 20000));
  }
}

// A "Data" bundle that cannot be had keeps the start on its loading screen, trying again every
// 3 s, until one arrives.
TEST_F(StartUpScenario, AFailedDataBundleIsRetriedEveryThreeSecondsUntilItArrives) {
  server->SetFault(DataBundle("262"), {.fault = Fault::WrongBytes});
  Launch();
  // The third failure is handled once its retry is promised; the frames a download takes
  // follow the machine's real time, so the delay is timed from here to the next request.
  ASSERT_TRUE(RunUntil([&] { return TimesLogged("ShowPOP Retry") == 3; }));
  EXPECT_EQ(server->RequestCount(DataBundle("262")), 3);
  EXPECT_EQ(engine::HttpPoller::Shared().InFlight(), 0u);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene()->name(), "StartScene");
  EXPECT_TRUE(Logged("LoadProfile data result: error, ShowPOP Retry"));
  EXPECT_TRUE(Logged("md5 mismatch"));
  EXPECT_FALSE(fs::exists(Local("AssetBundles/assets.data.ab")));
  // Without a stored version the packaged one is stored; the bar never showed.
  EXPECT_EQ(UserInfor::DataVersion(), "261");
  EXPECT_FALSE(game::UILoading::Instance()->ShowLoadBar);
  const double failedAt = engine::Time::GameTime();
  server->ClearFaults();
  ASSERT_TRUE(RunUntil([&] { return engine::HttpPoller::Shared().InFlight() > 0; }));
  EXPECT_NEAR(engine::Time::GameTime() - failedAt, 3.0, 0.05);
  ASSERT_TRUE(RunUntil([&] { return server->RequestCount(DataBundle("262")) == 4; }));
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  EXPECT_EQ(UserInfor::DataVersion(), "262");
  EXPECT_FALSE(Logged("mDataBundle == null"));
}

// One bar from 0 to 100 %: 60 % a second of real time to 80 %, 20 % a second while the game
// scene loads (never past 96 %), then the overlay goes on from there at 60 % a second of game
// time and closes at 100 %.
TEST_F(StartUpScenario, TheLoadingBarsRunAtTheirRatesAcrossTheSceneSwitch) {
  Launch(ClosedServer(), false);
  engine::Time::SetTimeScale(0.5f);  // game time at half speed: only the second bar slows
  ASSERT_TRUE(RunUntil([&] { return game::UILoading::Instance()->ShowLoadBar; }));
  game::UILoading* bar = game::UILoading::Instance();
  Frames(30);
  EXPECT_NEAR(bar->loadingProgress, 30, 1.01f);
  EXPECT_NEAR(bar->LoadSlider->value(), 0.30f, 0.011f);
  float last = 0;
  int frames = 0;
  while (engine::Runtime::Get().ActiveScene()->name() == "StartScene" && frames < 200) {
    last = game::UILoading::Instance()->loadingProgress;
    EXPECT_LE(last, 96.4f);
    Frames(1);
    ++frames;
  }
  EXPECT_GE(last, 80);
  EXPECT_NEAR(frames, 50 + 1, 2);  // 30 % to go at 1 % a frame, then one frame of loading
  // The overlay shows what the start-up bar reached, then rises 0.5 % a frame.
  game::UIManager* m = game::UIManager::Instance();
  ASSERT_NE(m, nullptr);
  auto* overlay = dynamic_cast<game::UIFakeLoading*>(m->uifakeloading.Get());
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(game::UITop::IsShow());
  const float carried = game::UIFakeLoading::loadingProgress;
  EXPECT_NEAR(carried, last, 1.0f);
  frames = 0;
  while (game::UITop::IsShow() && frames < 400) {
    EXPECT_LE(static_cast<float>(game::UIFakeLoading::loadingProgress), 100.0f);
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, (100 - carried) / 0.5f, 2);
  EXPECT_EQ(overlay->LoadSliderLabel->text(), "100%");
  EXPECT_TRUE(m->AfterShowInit);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

// What the player sees: the logo alone while the update runs, then the bar filling up under it
// with its percentage, on the start-up screen and on into the game scene's overlay.
TEST_F(StartUpScenario, TheStartScreenShowsTheLogoThenTheBarFillingUp) {
  constexpr int kW = 540, kH = 960;
  engine::DesktopWindow window;
  ASSERT_TRUE(window.OpenOffscreen(kW, kH));
  Launch(ClosedServer(), false);
  // How far along the bar's middle row the green fill reaches (the label sits on top of it).
  auto filled = [&](const char* name) {
    window.Present();
    const std::vector<uint8_t> rgba = window.ReadPixels();
    if (const char* dir = std::getenv("SPYGLASS_SHOTS"))
      window.SaveScreenshot(std::string(dir) + "/" + name + ".png");
    const int y = kH - 1 - (kH / 2 - 210);  // the bar's middle, top row first
    int end = 96;
    for (int x = 96; x < 444; ++x) {
      const uint8_t* px = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
      if (px[1] > px[0] + 40 && px[1] > px[2] + 40) end = x + 1;
    }
    return (end - 96) / 348.0f;
  };
  Frames(2);
  EXPECT_EQ(filled("startup_logo"), 0);
  ASSERT_TRUE(RunUntil([&] { return game::UILoading::Instance()->ShowLoadBar; }));
  Frames(40);
  EXPECT_NEAR(filled("startup_bar"), game::UILoading::Instance()->loadingProgress / 100, 0.04f);
  ASSERT_TRUE(
      RunUntil([&] { return engine::Runtime::Get().ActiveScene()->name() == "GameScene"; }));
  Frames(5);
  EXPECT_NEAR(filled("startup_overlay"), game::UIFakeLoading::loadingProgress / 100, 0.04f);
  EXPECT_GT(filled("startup_overlay"), 0.8f);
}

}  // namespace
}  // namespace testing_support
