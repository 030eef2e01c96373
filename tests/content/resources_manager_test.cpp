/*
 * Packs a small content tree, serves it from a local server and drives `ResourcesManager` against
 * the result. The fixture writes the sources, runs the packer, starts the server, points the
 * engine's folders and the update helper at the output, and waits for `InitInfo`. Tests then ask
 * for bundles by short name and run frames until the callback comes. Faults set on the server and
 * answers set on the scripted host stand for a failing download or a missing network. The files on
 * disk and the server's request counts show what was really fetched.
 */
#include "content/resources_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/bundles/asset_bundle_data.h"
#include "content/bundles/asset_bundle_info.h"
#include "content/bundles/hash_util.h"
#include "content/picture_manager.h"
#include "content/update/download_helper.h"
#include "content/update/file_update_helper.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/data_reader.h"
#include "tests/support/content_server.h"
#include "tests/support/png_bytes.h"
#include "tests/support/runtime_fixture.h"
#include "tools/packer.h"

namespace {

namespace fs = std::filesystem;
using game::AssetBundleInfo;
using game::FileUpdateHelper;
using game::ResourcesManager;

// Demo-like content: a level whose map and items share an atlas, all fetched on demand, a
// packaged "Data" bundle with one table, and a picture bundle.
class ResourcesManagerTest : public testing_support::RuntimeTest {
 protected:
  // The order matters: the content is packed before the server starts, the server starts before
  // its address is handed to `FileUpdateHelper`, and folders, host and version are set before
  // `InitInfo` runs. A fatal failure here keeps the test body from running.
  void SetUp() override {
    RuntimeTest::SetUp();
    // The version "300" appears again in `mServerDataVersion` below and as RES_300 in
    // `ServedPath`; change the three together. The picture has no "short" entry, and the tests ask
    // for it by its file name.
    work.Write("assets/bundles.json", R"({"dataVersion": "300", "bundles": [
      {"asset": "Res/Common/atlas", "short": "common_atlas", "onDemand": true},
      {"asset": "Res/Maps/forest", "short": "forest.prefab", "onDemand": true,
       "deps": ["Res/Common/atlas"]},
      {"asset": "Res/Items/forest_items", "short": "forest_items.prefab", "onDemand": true,
       "deps": ["Res/Common/atlas"]},
      {"asset": "Res/Pictures/forest_bg.png", "onDemand": true},
      {"asset": "Res/Data", "short": "data"}]})");
    work.Write("assets/Res/Common/atlas/atlas.txt", "atlas");
    work.Write("assets/Res/Maps/forest/map.txt", "map");
    work.Write("assets/Res/Items/forest_items/items.txt", "items");
    // Width and height differ so that the "8x4" expected later would also show a swap of the two.
    work.Write("assets/Res/Pictures/forest_bg.png", testing_support::PngBytes(8, 4));
    work.Write("assets/Res/Data/LevelData.txt", "*,ID\n*,1\n");
    tools::PackOptions options;
    options.assetsDir = (work / "assets").string();
    options.packagedDir = (work / "packaged").string();
    // The server's root is the parent folder "served", which is why request paths begin with
    // /Quillory.
    options.serverDir = (work / "served/Quillory").string();
    tools::PackResult result;
    std::string error;
    ASSERT_TRUE(tools::PackContent(options, &result, &error)) << error;
    server = std::make_unique<tools::ContentServer>((work / "served").string());
    ASSERT_TRUE(server->Start());

    engine::Files::SetDataFolder(work / "data");
    engine::Files::SetPackagedFolder(work / "packaged");
    // Closed here and again in `TearDown`, so that a store opened during one test is not carried
    // into the next one's data folder.
    engine::KeyValueStore::CloseShared();
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    FileUpdateHelper::ContentHost = server->BaseUrl();
    FileUpdateHelper::Instance()->mServerDataVersion = "300";

    bool inited = false, ok = false;
    ResourcesManager::Instance()->InitInfo([&](bool success) {
      inited = true;
      ok = success;
    });
    // The callback writes to locals of this method, so `SetUp` waits for it before going on.
    ASSERT_TRUE(Pump([&] { return inited; }));
    ASSERT_TRUE(ok);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::KeyValueStore::CloseShared();
    // A test's panel hook captures a local counter, and the static would keep it after the test
    // has ended.
    ResourcesManager::ShowNoNetworkPanel = nullptr;
  }
  bool Pump(const std::function<bool()>& done) {
    return test_support::PumpUntil(done, [this] { Frames(1); });
  }
  // Dereferences the asset data without a check, so the name must be one from bundles.json and
  // `InitInfo` must have succeeded. `ServedPath` has the same precondition.
  std::string Local(const std::string& shortName) {
    return FileUpdateHelper::BundleLocalPath(
        *ResourcesManager::Instance()->GetAssetData(shortName));
  }
  std::string ServedPath(const std::string& shortName) {
    return "/Quillory/Android/RES_300/AssetBundles/" +
           ResourcesManager::Instance()->GetAssetData(shortName)->FolderPathName;
  }

  // Declared first and so destroyed last: the server and the host are gone before the folder they
  // work from is.
  test_support::ScratchFolder work;
  std::unique_ptr<tools::ContentServer> server;
  std::shared_ptr<engine::ScriptedHost> host;
};

// Two bundles are asked for, but both depend on the atlas, so the job holds three URLs and the sum
// of three sizes. The atlas must be requested once, not once for each bundle that needs it.
TEST_F(ResourcesManagerTest, FindsTheMissingBundlesOfALevelAndDownloadsThemOnce) {
  auto* rm = ResourcesManager::Instance();
  std::vector<std::string> level = {"forest.prefab", "forest_items.prefab"};
  EXPECT_TRUE(rm->IsNeedDownloadAsset("forest.prefab"));
  bool done = false, success = false;
  auto job = rm->CheckDownloadBundles(level, true, [&](bool ok) {
    done = true;
    success = ok;
  });
  ASSERT_TRUE(job);
  // The shared atlas is fetched once and counted once.
  int64_t expected = rm->GetAssetData("forest.prefab")->size +
                     rm->GetAssetData("forest_items.prefab")->size +
                     rm->GetAssetData("common_atlas")->size;
  EXPECT_FLOAT_EQ(job->NeedDownloadSize, static_cast<float>(expected));
  EXPECT_EQ(job->mDownloadUrlList.size(), 3u);
  ASSERT_TRUE(Pump([&] { return done; }));
  EXPECT_TRUE(success);
  EXPECT_EQ(server->RequestCount(ServedPath("common_atlas")), 1);
  for (const char* name : {"forest.prefab", "forest_items.prefab", "common_atlas"})
    EXPECT_TRUE(engine::Files::Exists(Local(name))) << name;
  // Everything present and current now: success at once, before returning, and no job.
  bool again = false;
  // No frame runs between this call and the check of `again`, which proves that the callback came
  // before the return.
  EXPECT_FALSE(rm->CheckDownloadBundles(level, true, [&](bool ok) { again = ok; }));
  EXPECT_TRUE(again);
  EXPECT_TRUE(rm->CheckAssetCanDownload(level));
}

TEST_F(ResourcesManagerTest, AWrongLocalCopyOfAnOnDemandBundleIsFetchedAgain) {
  auto* rm = ResourcesManager::Instance();
  engine::Files::MakeFolders(fs::path(Local("forest_bg.png")).parent_path());
  // The file exists under the right name but its content is wrong, so presence alone must not
  // count as downloaded.
  engine::Files::WriteAtomic(Local("forest_bg.png"), "stale");
  EXPECT_TRUE(rm->IsNeedDownloadAsset("forest_bg.png"));
  // A packaged bundle never downloads; a stale copy beside it is deleted.
  engine::Files::MakeFolders(fs::path(Local("data")).parent_path());
  engine::Files::WriteAtomic(Local("data"), "stale");
  // The question has a side effect: asking whether the packaged bundle needs a download is what
  // removes the stale copy, with no frame in between.
  EXPECT_FALSE(rm->IsNeedDownLoad(rm->GetAssetData("data")));
  EXPECT_FALSE(engine::Files::Exists(Local("data")));
}

// The network matters only when a known bundle is missing. An empty list and an unknown name both
// pass without it, while the missing forest bundle is refused and opens the panel once.
TEST_F(ResourcesManagerTest, NoNetworkWithSomethingMissingOpensThePanel) {
  auto* rm = ResourcesManager::Instance();
  int panels = 0;
  ResourcesManager::ShowNoNetworkPanel = [&] { ++panels; };
  EXPECT_TRUE(rm->CheckAssetCanDownload({}));  // nothing asked: fine without network
  EXPECT_TRUE(rm->CheckAssetCanDownload({"unknown_thing"}));
  EXPECT_FALSE(rm->CheckAssetCanDownload({"forest.prefab"}));
  EXPECT_EQ(panels, 1);
  // The host is asked again on the next call, so the same request that was just refused now passes
  // and the panel count stays at 1.
  host->SetAnswer("CheckNetworkAccess", 1);
  EXPECT_TRUE(rm->CheckAssetCanDownload({"forest.prefab"}));
  EXPECT_EQ(panels, 1);
}

// Failure is reported by a call with a null pointer, not by silence. As `got` starts out null, it
// is `done` that proves the callback was called.
TEST_F(ResourcesManagerTest, AFailedDownloadReportsFalseAndLoadsNothing) {
  auto* rm = ResourcesManager::Instance();
  server->SetFault(ServedPath("forest_bg.png"), {tools::Fault::NotFound});
  bool done = false;
  std::shared_ptr<AssetBundleInfo> got;
  rm->LoadAssetAsyncAndDownload("forest_bg.png", true, [&](std::shared_ptr<AssetBundleInfo> info) {
    done = true;
    got = info;
  });
  ASSERT_TRUE(Pump([&] { return done; }));
  EXPECT_FALSE(got);
  EXPECT_FALSE(engine::Files::Exists(Local("forest_bg.png")));
}

// An unknown table and an unloaded bundle both give an empty optional; the line on the console
// tells the second case apart.
TEST_F(ResourcesManagerTest, TheDataBundleFeedsTheTableReaderUntilUnloaded) {
  auto* rm = ResourcesManager::Instance();
  bool done = false, ok = false;
  rm->LoadDataAsset([&](bool loaded) {
    done = true;
    ok = loaded;
  });
  ASSERT_TRUE(Pump([&] { return done; }));
  ASSERT_TRUE(ok);
  EXPECT_EQ(rm->LoadTable("LevelData.txt"), std::optional<std::string>("*,ID\n*,1\n"));
  EXPECT_FALSE(rm->LoadTable("NoSuchTable").has_value());
  rm->UnloadDataBundle();
  EXPECT_FALSE(ResourcesManager::mDataBundleInfo);
  EXPECT_FALSE(rm->LoadTable("LevelData.txt").has_value());
  EXPECT_TRUE(console->Contains("mDataBundle == null :: LevelData.txt"));
}

// Only the map is named, yet the atlas it depends on is deleted too, so a bundle that shares the
// atlas would have to fetch it again.
TEST_F(ResourcesManagerTest, DeletingALevelsCacheRemovesItsFiles) {
  auto* rm = ResourcesManager::Instance();
  bool done = false;
  rm->CheckDownloadBundles({"forest.prefab"}, true, [&](bool) { done = true; });
  ASSERT_TRUE(Pump([&] { return done; }));
  ASSERT_TRUE(engine::Files::Exists(Local("common_atlas")));
  rm->DeleteBundlesCache({"forest.prefab"});
  EXPECT_FALSE(engine::Files::Exists(Local("forest.prefab")));
  EXPECT_FALSE(engine::Files::Exists(Local("common_atlas")));
  EXPECT_TRUE(rm->IsNeedDownloadAsset("forest.prefab"));
}

TEST_F(ResourcesManagerTest, PicturesArriveThroughTheFacadeAndUnknownNamesAreGivenUp) {
  auto* pm = game::PictureManager::Instance();
  std::vector<std::string> got;
  pm->LoadMapTexture("forest_bg.png", [&](game::PictureManager::TexturePtr t,
                                          const std::string& n) {
    got.push_back(n + ":" + (t ? std::to_string(t->width) + "x" + std::to_string(t->height) : "-"));
  });
  EXPECT_TRUE(got.empty());  // not cached: later
  ASSERT_TRUE(Pump([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<std::string>{"forest_bg.png:8x4"});
  EXPECT_TRUE(pm->IsHaveTexture("forest_bg.png"));

  // A name the content does not have: one line, no retry for ever.
  pm->LoadMapTexture("nowhere.png", [&](auto, const std::string& n) { got.push_back(n); });
  // Enough frames for a retry to show itself. `got` keeps its one entry from before, so the
  // callback for the unknown name is not called, and no routine is left waiting.
  Frames(300);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(console->ContainsSubstring("nowhere.png is not in the content"));
  EXPECT_EQ(rt().RunningRoutineCount(), 0u);
}

// The fault stays until it is cleared, so a second request can only come from a retry. After
// `ClearFaults` the picture arrives without another call to `LoadMapTexture`.
TEST_F(ResourcesManagerTest, APictureWhoseDownloadFailsIsRetriedUntilItArrives) {
  auto* pm = game::PictureManager::Instance();
  server->SetFault(ServedPath("forest_bg.png"), {tools::Fault::ServerError});
  bool arrived = false;
  pm->LoadMapTexture("forest_bg.png", [&](auto t, const std::string&) { arrived = t != nullptr; });
  ASSERT_TRUE(Pump([&] { return server->RequestCount(ServedPath("forest_bg.png")) >= 2; }));
  EXPECT_FALSE(arrived);
  server->ClearFaults();
  ASSERT_TRUE(Pump([&] { return arrived; }));
}

}  // namespace
