#include "tools/packer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/zip_archive.h"
#include "engine/data/hash.h"
#include "tests/support/content_server.h"

namespace {

namespace fs = std::filesystem;

TEST(PackerTest, FolderPathNameFollowsTheNames) {
  struct Case {
    std::string fullName, shortName, assetPath, expected;
  };
  const Case cases[] = {
      {"assets.res.maps.forest.forest_bg.png.ab", "forest_bg",
       "Assets/Res/Maps/Forest/forest_bg.png",
       "Maps/Forest/assets.res.maps.forest.forest_bg.png.ab"},
      {"assets.res.maps.forest.forest_bg.png.ab", "forest_bg.png",
       "Assets/Res/Maps/Forest/forest_bg.png",
       "Maps/Forest/assets.res.maps.forest.forest_bg.png.ab"},
      {"data.ab", "data", "Assets/Data", "data.ab"},                // no "." after 7
      {"assets.res.x.ab", "x", "Assets/Res/x", "assets.res.x.ab"},  // q - p below 3
      {"assets.res.maps.a.ab", "a", "A", "assets.res.maps.a.ab"},   // assetPath too short
      {"assets.res.maps.a.ab", "zzz", "Assets/Res/Maps/a", "assets.res.maps.a.ab"},  // not found
      {"assets\\res.x.y.ab", "y", "Assets/Res/X/y", "X/assets/res.x.y.ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tools::FolderPathNameOf(c.fullName, c.shortName, c.assetPath), c.expected)
        << c.fullName;
  }
  EXPECT_EQ(tools::ConvertToABName("Assets/Res\\My Maps/A.PNG"), "assets.res.my_maps.a.png");
}

TEST(PackerTest, PacksBundlesIndexPackagedFolderAndServerRoot) {
  test_support::ScratchFolder work;
  work.Write("assets/bundles.json", R"({"dataVersion": "7", "bundles": [
      {"asset": "Res/Common/atlas"},
      {"asset": "Res/Maps/Forest/forest_bg.png", "deps": ["Res/Common/atlas"]},
      {"asset": "Res/Levels/Level1", "short": "level1", "main": "level1.prefab",
       "type": "Root", "onDemand": true, "deps": ["Res/Maps/Forest/forest_bg.png"]}]})");
  work.Write("assets/Res/Common/atlas/common.spriteatlas", "{}");
  work.Write("assets/Res/Maps/Forest/forest_bg.png", "png-bytes");
  work.Write("assets/Res/Levels/Level1/a_layout.json", "[]");
  work.Write("assets/Res/Levels/Level1/level1.prefab", "{}");
  work.Write("assets/Resources/UI/LoadingPanel.json", "{}");
  work.Write("assets/Packaged/GameConfig.json", "{\"token\":\"t\"}");
  work.Write("packaged/stale.txt", "old");

  tools::PackOptions options{(work / "assets").string(), (work / "packaged").string(),
                             (work / "server").string(), tools::DepForm::Binary, ""};
  tools::PackResult result;
  std::string error;
  ASSERT_TRUE(tools::PackContent(options, &result, &error)) << error;
  ASSERT_EQ(result.records.size(), 3u);
  const tools::PackedRecord& forest = result.records[1];
  EXPECT_EQ(forest.fullName, "assets.res.maps.forest.forest_bg.png.ab");
  EXPECT_EQ(forest.shortName, "forest_bg.png");
  EXPECT_EQ(forest.folderPathName, "Maps/Forest/assets.res.maps.forest.forest_bg.png.ab");
  EXPECT_EQ(forest.dependencies, std::vector<std::string>{"assets.res.common.atlas.ab"});
  const tools::PackedRecord& level = result.records[2];
  EXPECT_EQ(level.saveFlag, 1);
  EXPECT_EQ(level.compositeType, 2);

  const fs::path packaged = work / "packaged";
  EXPECT_FALSE(fs::exists(packaged / "stale.txt"));
  EXPECT_TRUE(fs::exists(packaged / "GameConfig.json"));
  EXPECT_TRUE(fs::exists(packaged / "Resources/UI/LoadingPanel.json"));
  EXPECT_TRUE(fs::exists(packaged / "AssetBundles" / forest.folderPathName));
  EXPECT_FALSE(fs::exists(packaged / "AssetBundles" / level.folderPathName));  // on demand
  const fs::path served = work / "server/Android/RES_7/AssetBundles" / level.folderPathName;
  ASSERT_TRUE(fs::exists(served));
  EXPECT_EQ(engine::Hash::Md5File(served.string()), level.md5);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(served)), level.size);

  auto bundle = engine::ZipArchive::OpenFile(served.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->Entries(), (std::vector<std::string>{"level1.prefab", "a_layout.json"}));

  auto dep = engine::ZipArchive::OpenFile((packaged / "UpdateInfo/updatefilesbin.txt.ab").string());
  ASSERT_NE(dep, nullptr);
  auto bytes = dep->Read("updatefilesbin.txt");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, tools::WriteDepBinary(result.records));
}

TEST(PackerTest, DependencyFileForms) {
  tools::PackedRecord a{"Assets/A", "T", "a.ab",           "a",   std::string(32, '0'), 0,
                        12,         1,   {"b.ab", "c.ab"}, "a.ab"};
  const std::string text = tools::WriteDepText({a});
  EXPECT_EQ(text.substr(0, 6), "ABDT1\n");
  // nine lines, two dependencies, one ignored line
  EXPECT_EQ(std::count(text.begin() + 6, text.end(), '\n'), 12);
  const std::vector<uint8_t> binary = tools::WriteDepBinary({a});
  ASSERT_GE(binary.size(), 8u);
  EXPECT_EQ(std::string(binary.begin(), binary.begin() + 4), "ABDB");
  EXPECT_EQ(binary[4], 3);  // a.ab, b.ab, c.ab in the name table
}

TEST(PackerTest, BadManifestsAreRefused) {
  const char* manifests[] = {
      R"({"bundles": [{"asset": "../outside"}]})",
      R"({"bundles": [{"asset": "Res/none"}]})",
      R"({"bundles": [{"asset": "Res/a.txt", "deps": ["Res/b.txt"]}]})",
      R"({"bundles": [{"asset": "Res/a.txt"}, {"asset": "Res/a.txt"}]})",
      R"({"bundles": 3})",
      R"(not json)",
  };
  for (const char* manifest : manifests) {
    test_support::ScratchFolder work;
    work.Write("assets/bundles.json", manifest);
    work.Write("assets/Res/a.txt", "a");
    tools::PackResult result;
    std::string error;
    tools::PackOptions options;
    options.assetsDir = (work / "assets").string();
    options.packagedDir = (work / "packaged").string();
    EXPECT_FALSE(tools::PackContent(options, &result, &error)) << manifest;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
