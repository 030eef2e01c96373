// The album's extra atlas arrives from the content server the first time the album opens:
// the demo content's downloadable atlas, served like a release; a failed download reports
// false and asks again after 1 to 1.5 s until the server answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/world/assets.h"
#include "foundation/data_manager.h"
#include "interface/ui_art.h"
#include "menu/collect_controller.h"
#include "tests/support/content_server.h"
#include "tests/support/packaged_content.h"
#include "tests/support/runtime_fixture.h"
#include "tools/content_server.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = fs::path(SPYGLASS_PACKAGED_DIR).parent_path();
const std::string kAtlasPath =
    "/Quillory/Android/RES_262/AssetBundles/assets.art.collectdownload.ab";

class CollectDownloadTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    if (!testing_support::UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    engine::Host::Install(std::make_shared<engine::ScriptedHost>());
    server = std::make_unique<tools::ContentServer>((kBuild / "content_root").string());
    ASSERT_TRUE(server->Start());
    FileUpdateHelper::ContentHost = server->BaseUrl();
    FileUpdateHelper::Instance()->mServerDataVersion = "262";
    DataManager::ClearAllData();
    DataManager::InitData(nullptr);
    bool inited = false;
    ResourcesManager::Instance()->InitInfo([&](bool) { inited = true; });
    ASSERT_TRUE(Pump([&] { return inited; }));

    collect = engine::GameObject::Create("CollectController")->AddComponent<CollectController>();
    ASSERT_TRUE(UIArt::Load());
    collect->CollectAtlas = engine::Assets::Atlases().Find("CollectAtlas");
    ASSERT_TRUE(collect->CollectAtlas);
    collect->PreLoadSaveProgressData();
  }
  void TearDown() override {
    DataManager::ClearAllData();
    RuntimeTest::TearDown();
    engine::KeyValueStore::CloseShared();
    FileUpdateHelper::ContentHost = FileUpdateHelper::kDefaultContentHost;
  }
  bool Pump(const std::function<bool()>& done) {
    return test_support::PumpUntil(done, [this] { Frames(1); });
  }

  testing_support::TempFolder data;
  std::unique_ptr<tools::ContentServer> server;
  CollectController* collect = nullptr;
  std::vector<bool> answers;
};

TEST_F(CollectDownloadTest, TheExtraAtlasIsFetchedOnceAndItsPicturesFollow) {
  EXPECT_FALSE(collect->GetSprite("4009"));  // not here before the download
  collect->LoadDownLoadAtlas([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(collect->isloading, 1);
  collect->LoadDownLoadAtlas([&](bool ok) { answers.push_back(!ok); });  // running: nothing
  ASSERT_TRUE(Pump([&] { return collect->isDownloadFinished(); }));
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(server->RequestCount(kAtlasPath), 1);
  ASSERT_TRUE(collect->downloadedAtlasDic.contains("CollectAtlas2"));
  // Only the row with both flags set: the old atlas is not fetched.
  EXPECT_EQ(collect->downloadedAtlasDic.size(), 1u);
  for (const char* id : {"4009", "4012", "4016"}) EXPECT_TRUE(collect->GetSprite(id)) << id;

  // Finished: a later call does nothing and calls nothing back.
  collect->LoadDownLoadAtlas([&](bool ok) { answers.push_back(ok); });
  Frames(5);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(server->RequestCount(kAtlasPath), 1);
}

TEST_F(CollectDownloadTest, AFailedDownloadSaysSoAndIsAskedAgainUntilItArrives) {
  server->SetFault(kAtlasPath, {tools::Fault::NotFound});
  collect->LoadDownLoadAtlas([&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(Pump([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(collect->isloading, 1);
  EXPECT_FALSE(collect->GetSprite("4009"));

  // The retry waits at least a second of game time.
  const int asked = server->RequestCount(kAtlasPath);
  Frames(55);
  EXPECT_EQ(server->RequestCount(kAtlasPath), asked);
  ASSERT_TRUE(Pump([&] { return answers.size() >= 2; }));
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));

  server->ClearFaults();
  ASSERT_TRUE(Pump([&] { return collect->isDownloadFinished(); }));
  Frames(1);
  EXPECT_EQ(answers.back(), true);
  EXPECT_TRUE(collect->GetSprite("4009"));
  // The built-in album pictures never needed the server.
  EXPECT_TRUE(collect->GetSprite("4001"));
  EXPECT_TRUE(collect->GetSprite("cat_1"));
}

}  // namespace
}  // namespace game
