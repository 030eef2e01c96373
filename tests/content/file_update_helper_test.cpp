#include "content/update/file_update_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "content/bundles/asset_bundle_data.h"
#include "content/update/config_data.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "foundation/user_infor.h"
#include "tests/support/content_server.h"
#include "tests/support/host_events.h"
#include "tests/support/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::ConfigData;
using game::FileUpdateHelper;
using game::UserInfor;

using testing_support::StoreTest;

class FileUpdateHelperTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("CheckNetworkAccess", 1);
    engine::Host::Install(host);
  }
  void TearDown() override {
    FileUpdateHelper::ContentHost = FileUpdateHelper::kDefaultContentHost;
    engine::Files::SetPackagedFolder(SPYGLASS_PACKAGED_DIR);
    StoreTest::TearDown();
  }
  static ConfigData Doc(std::initializer_list<std::pair<const char*, const char*>> versions) {
    ConfigData config;
    for (const auto& [key, version] : versions) config.versionDic.insert_or_assign(key, version);
    return config;
  }
  // A profile load with no server: the configuration on the device decides.
  std::string VersionOffline() {
    FileUpdateHelper::ContentHost =
        "http://127.0.0.1:" + std::to_string(test_support::ClosedPort());
    auto* f = FileUpdateHelper::Instance();
    f->mServerDataVersion.clear();
    f->LoadProfile(nullptr);
    test_support::PumpUntil([&] { return !f->mServerDataVersion.empty(); }, [&] { Frames(1); },
                            2000);
    return f->mServerDataVersion;
  }

  std::shared_ptr<engine::ScriptedHost> host;
};

TEST_F(FileUpdateHelperTest, ContentAddressesAreHttpsOnEverySystemLevel) {
  for (int32_t api : {21, 20, 19}) {
    rt().Reset();
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("getAPILevel", api);
    engine::Host::Install(host);
    FileUpdateHelper::ContentHost = "https://cdn.test";
    auto* f = FileUpdateHelper::Instance();
    f->mServerDataVersion = "262";
    EXPECT_EQ(f->ServerUrl(), "https://cdn.test/Quillory") << api;
    EXPECT_EQ(f->mServerConfigUrl(), "https://cdn.test/Quillory/Android");
    EXPECT_EQ(f->mServerResUrl(), "https://cdn.test/Quillory/Android/RES_262");
  }
  // Plain HTTP only on the loopback; any other host falls back to the game's own.
  struct Case {
    const char* host;
    std::string root;
  };
  const std::string builtIn = std::string(FileUpdateHelper::kDefaultContentHost) + "/Quillory";
  for (const Case& c :
       {Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/Quillory"},
        Case{"http://localhost", "http://localhost/Quillory"}, Case{"http://cdn.test", builtIn},
        Case{"http://127.0.0.1.evil.test", builtIn}, Case{"ftp://cdn.test", builtIn},
        Case{"https://", builtIn}}) {
    rt().Reset();
    FileUpdateHelper::ContentHost = c.host;
    EXPECT_EQ(FileUpdateHelper::Instance()->ServerUrl(), c.root) << c.host;
  }
  rt().Reset();
  game::GameSettingData::IsLocalTest = true;
  FileUpdateHelper::ContentHost = "https://cdn.test";
  EXPECT_EQ(FileUpdateHelper::Instance()->ServerUrl(), "https://cdn.test/QuilloryTest");
}

TEST_F(FileUpdateHelperTest, BundleAddressesAreEncodedAndLocalPathsStayInTheFolder) {
  FileUpdateHelper::ContentHost = "https://cdn.test";
  auto* f = FileUpdateHelper::Instance();
  f->mServerDataVersion = "300";
  game::AssetBundleData d;
  d.FolderPathName = "res/maps/big forest#1.png.ab";
  EXPECT_EQ(
      f->BundleUrl(d),
      "https://cdn.test/Quillory/Android/RES_300/AssetBundles/res/maps/big%20forest%231.png.ab");
  EXPECT_EQ(FileUpdateHelper::BundleLocalPath(d),
            FileUpdateHelper::BundleSavePath() + "/res/maps/big forest#1.png.ab");
  EXPECT_EQ(FileUpdateHelper::BundleSavePath(),
            engine::Files::DataFolder().string() + "/AssetBundles");
  EXPECT_EQ(FileUpdateHelper::UpdateFileSavePath(),
            engine::Files::DataFolder().string() + "/UpdateInfo");
  for (const char* bad : {"../store.sqlite3", "/etc/passwd", ""}) {
    d.FolderPathName = bad;
    EXPECT_EQ(FileUpdateHelper::BundleLocalPath(d), "") << bad;
  }
}

TEST_F(FileUpdateHelperTest, UpgradeVerdictComparesMajorThenMinor) {
  struct Case {
    const char* app;
    const char* minimum;
    const char* latest;
    int32_t verdict;
  };
  const Case cases[] = {
      {"1.22", "1.09", "1.21", 2},  // the built-in document
      {"1.22", "", "1.23", 1},
      {"1.22", "1.30", "1.23", 0},
      {"1.22", "", "2.0", 1},    // a greater major part
      {"2.0", "1.5", "2.0", 2},  // 2.0 is above 1.5 although 0 < 5
      {"2.0", "1.5", "2.1", 1},
      {"1.22", "1.22", "1.22", 2},
      {"1.22", "1", "1.23", 1},  // a one-part minimum is no version
      {"1.22", "1.x", "", 2},    // nor is one with a part that is no number
      {"1.22", "", "", 2},
      {"", "1.30", "1.40", 2},  // an app without a version is never told to upgrade
  };
  for (const Case& c : cases) {
    ConfigData config;
    config.mingameversion = c.minimum;
    config.gameversion = c.latest;
    EXPECT_EQ(FileUpdateHelper::CheckNeedUpgradeClient(config, c.app), c.verdict)
        << c.app << " min " << c.minimum << " latest " << c.latest;
  }
}

TEST_F(FileUpdateHelperTest, DataVersionIsTheAppsEntryElseBaseElseTheStoredOne) {
  struct Case {
    ConfigData config;
    const char* stored;
    const char* version;
  };
  ConfigData builtIn;
  builtIn.PreInit();
  const Case cases[] = {
      {builtIn, "", "261"},  // no entry for 1.22: "Base"
      {Doc({{"1.22", "300"}, {"Base", "299"}}), "", "300"},
      {Doc({{"1.21", "245"}}), "", "261"},     // no key: the packaged version
      {Doc({{"1.21", "245"}}), "270", "270"},  // no key: the stored version
      // Only plain tokens ever reach an address.
      {Doc({{"1.22", "../../store"}, {"Base", "299"}}), "", "261"},
      {Doc({{"Base", "262/../263"}}), "270", "270"},
      {Doc({{"Base", "26 2"}}), "", "261"},
      {Doc({{"Base", ""}}), "", "261"},
      {Doc({{"Base", std::string(33, '9').c_str()}}), "", "261"},
      {Doc({{"Base", "262-b_1.x"}}), "", "262-b_1.x"},
      {Doc({{"Base", "299"}}), "../x", "299"},
      {Doc({}), "../x", "261"},
  };
  for (const Case& c : cases) {
    rt().Reset();
    engine::KeyValueStore::CloseShared();
    engine::Host::Install(host);
    if (*c.stored) UserInfor::SetDataVersion(c.stored);
    EXPECT_EQ(FileUpdateHelper::Instance()->GetDataVersion(c.config), c.version) << c.stored;
    EXPECT_EQ(UserInfor::GameVersion(), "1.22");
    engine::KeyValueStore::Shared().DeleteAll();
  }
}

TEST_F(FileUpdateHelperTest, TestGroupsAreDrawnOnceForNewPlayersAndKept) {
  ConfigData config = Doc({{"1.22_A", "300"}, {"1.22_B", "301"}, {"Base", "299"}});
  config.ABTestName = "Cats";
  config.ABTestVersions = {"1.22"};
  auto* f = FileUpdateHelper::Instance();

  // A player in the running test keeps the group.
  UserInfor::SetABVersion("Cats");
  UserInfor::SetIsVersionB(true);
  EXPECT_EQ(f->GetDataVersion(config), "301");

  // A new player online is drawn into one of the groups (the seeded draw decides which).
  UserInfor::SetABVersion("");
  const std::string drawn = f->GetDataVersion(config);
  EXPECT_EQ(UserInfor::ABVersion(), "Cats");
  EXPECT_EQ(drawn, UserInfor::IsVersionB() ? "301" : "300");
  EXPECT_EQ(UserInfor::ABLocalVersion(), "FindCat1.22");

  // Offline, a new player joins no server test but still the built-in one.
  rt().Reset();
  engine::KeyValueStore::Shared().DeleteAll();
  host->SetAnswer("CheckNetworkAccess", 0);
  engine::Host::Install(host);
  EXPECT_EQ(FileUpdateHelper::Instance()->GetDataVersion(config), "299");
  EXPECT_EQ(UserInfor::ABVersion(), "NoAB");
  EXPECT_FALSE(UserInfor::IsVersionB());
  EXPECT_EQ(UserInfor::ABLocalVersion(), "FindCat1.22");
  const auto events = testing_support::AnalyticsEvents(*host);
  EXPECT_NE(std::find(events.begin(), events.end(), "LoginState|LoginState_param|NoNetwork"),
            events.end());

  // A returning player who was never in either test stays out of both.
  rt().Reset();
  engine::KeyValueStore::Shared().DeleteAll();
  host->SetAnswer("CheckNetworkAccess", 1);
  engine::Host::Install(host);
  UserInfor::SetDataVersion("261");
  EXPECT_EQ(FileUpdateHelper::Instance()->GetDataVersion(config), "299");
  EXPECT_EQ(UserInfor::ABVersion(), "NoAB");
  EXPECT_EQ(UserInfor::ABLocalVersion(), "NoAB");
  EXPECT_FALSE(UserInfor::IsLocalVersionB());
}

TEST_F(FileUpdateHelperTest, AFileOfAnotherVersionGoesOnlyWhenNoDownloadReplacesIt) {
  struct Case {
    bool exists;
    const char* stored;
    const char* chosen;
    bool fetch;
    bool kept;
  };
  const Case cases[] = {
      {true, "262", "262", false, true},   // current
      {true, "245", "262", true, true},    // replaced once the new one has arrived
      {true, "262", "261", false, false},  // back to the packaged content
      {true, "", "261", false, false},     {false, "", "262", true, false},
      {false, "262", "261", false, false},
  };
  const fs::path file = data / "UpdateInfo" / "updatefilesbin.txt.ab";
  for (const Case& c : cases) {
    rt().Reset();
    engine::KeyValueStore::Shared().DeleteAll();
    fs::remove_all(data / "UpdateInfo");
    if (c.exists) data.Write("UpdateInfo/updatefilesbin.txt.ab", "old");
    if (*c.stored) UserInfor::SetDataVersion(c.stored);
    auto* f = FileUpdateHelper::Instance();
    f->mServerDataVersion = c.chosen;
    EXPECT_EQ(f->CheckDownloadNewData(file.string()), c.fetch) << c.stored << " " << c.chosen;
    EXPECT_EQ(fs::exists(file), c.kept) << c.stored << " " << c.chosen;
  }
}

TEST_F(FileUpdateHelperTest, TheDocumentOnTheDeviceIsUsedOnlyWhenItReadsAndIsCurrent) {
  struct Case {
    const char* document;
    const char* version;
  };
  const Case cases[] = {
      {R"({"token": 10161, "versionDic": {"Base": "300"}})", "300"},
      {R"({"versionDic": {"Base": "300"}})", "300"},  // no token counts as the built-in one
      {R"({"token": 10160, "versionDic": {"Base": "300"}})", "261"},  // older than built in
      {R"({"token": "new", "versionDic": {"Base": "300"}})", "261"},
      {"not a document", "261"},
  };
  for (const Case& c : cases) {
    rt().Reset();
    engine::Host::Install(host);
    data.Write("GameConfig.json", c.document);
    EXPECT_EQ(VersionOffline(), c.version) << c.document;
  }
}

TEST_F(FileUpdateHelperTest, WithoutAnyDocumentTheBuiltInConfigurationServes) {
  testing_support::TempFolder empty;
  engine::Files::SetPackagedFolder(empty.path());
  EXPECT_EQ(VersionOffline(), "261");
  EXPECT_TRUE(console->ContainsSubstring("GameConfig.json not exist!"));
  EXPECT_FALSE(fs::exists(data / "GameConfig.json"));
}

// A start that tries again must not be overtaken by the 5 s fallback of the attempt before.
TEST_F(FileUpdateHelperTest, AnEarlierAttemptsFallbackNeverFiresIntoALaterOne) {
  test_support::ServedFolder served;
  served.server().SetFault("/Quillory/Android/GameConfig.json",
                           {.fault = tools::Fault::Slow, .delayMs = 20000});
  FileUpdateHelper::ContentHost = served.server().BaseUrl();
  auto* f = FileUpdateHelper::Instance();
  f->LoadProfile(nullptr);
  Frames(180);  // 3 s of game time, far less of real time: the document is still on its way
  f->LoadProfile(nullptr);
  Frames(150);  // the first attempt's fallback would have fired at 5 s
  EXPECT_FALSE(f->isHavaLoadConfig);
  EXPECT_TRUE(f->mServerDataVersion.empty());
  Frames(160);  // the second attempt's own, at 8 s
  EXPECT_TRUE(f->isHavaLoadConfig);
  served.server().Stop();
}

// A document still on its way when the start tries again is shared by both attempts; it is
// put in place once and taken by the attempt that runs.
TEST_F(FileUpdateHelperTest, TwoAttemptsShareOneDownloadOfTheDocument) {
  test_support::ServedFolder served;
  served.Write("Quillory/Android/GameConfig.json", R"({"versionDic": {"Base": "261"}})");
  served.server().SetFault("/Quillory/Android/GameConfig.json",
                           {.fault = tools::Fault::Slow, .delayMs = 300});
  FileUpdateHelper::ContentHost = served.server().BaseUrl();
  game::PVLog::SetLogLevel(game::PVLog::Level::DEBUG);
  auto* f = FileUpdateHelper::Instance();
  f->LoadProfile(nullptr);
  Frames(60);
  f->LoadProfile(nullptr);
  ASSERT_TRUE(
      test_support::PumpUntil([&] { return f->isHavaLoadConfig; }, [&] { Frames(1); }, 5000));
  EXPECT_LT(engine::Time::GameTime(), 6.0);  // before the second attempt's own fallback
  EXPECT_EQ(served.server().RequestCount("/Quillory/Android/GameConfig.json"), 1);
  EXPECT_TRUE(console->ContainsSubstring("Config Data Download:True"));
  EXPECT_FALSE(console->ContainsSubstring("is no configuration"));
  EXPECT_NE(engine::Files::ReadText(data / "GameConfig.json")->find("261"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / "GameConfig.json.download"));
}

}  // namespace
