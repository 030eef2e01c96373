#include "content/update/file_update_helper.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/bundles/asset_bundle_data.h"
#include "engine/data/files.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "tests/support/runtime_fixture.h"

namespace {

using game::FileUpdateHelper;

class FileUpdateHelperTest : public testing_support::RuntimeTest {
 protected:
  void TearDown() override {
    FileUpdateHelper::ContentHost = saved;
    RuntimeTest::TearDown();
  }
  std::string saved = FileUpdateHelper::ContentHost;
};

TEST_F(FileUpdateHelperTest, AddressesFollowTheDataVersionAndTheSystemLevel) {
  struct Case {
    int32_t api;
    const char* root;
  };
  for (const Case& c : {Case{21, "https://cdn.test/Quillory"}, Case{20, "http://cdn.test/Quillory"},
                        Case{19, "http://cdn.test/Quillory"}}) {
    rt().Reset();
    auto host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("getAPILevel", c.api);
    engine::Host::Install(host);
    FileUpdateHelper::ContentHost = "https://cdn.test";
    auto* f = FileUpdateHelper::Instance();
    f->mServerDataVersion = "262";
    EXPECT_EQ(f->ServerUrl(), c.root) << c.api;
    EXPECT_EQ(f->mServerConfigUrl(), std::string(c.root) + "/Android");
    EXPECT_EQ(f->mServerResUrl(), std::string(c.root) + "/Android/RES_262");
  }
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

}  // namespace
