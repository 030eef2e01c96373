/*
 * Checks how the packer turns a manifest and an assets folder into zip bundles, a dependency
 * index, a packaged folder and a server folder. The tests begin with the naming helpers and go on
 * to whole runs of PackContent in scratch folders, where the returned records are compared with
 * the files on disk. Later ones cover the two index forms, refused input and separate data
 * versions for package and server. The last test reads the demo content of the build itself, so
 * that content must have been built first.
 */
#include "tools/packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/zip_archive.h"
#include "engine/data/hash.h"
#include "foundation/game_setting_data.h"
#include "tests/support/content_server.h"

namespace {

namespace fs = std::filesystem;

TEST(PackerTest, FolderPathNameFollowsTheNames) {
  struct Case {
    std::string fullName, shortName, assetPath, expected;
  };
  // The folder is cut out of the asset path by positions found in the full name. In the first case
  // the dot after assets.res is at 10 and forest_bg starts at 23, so the 11 characters from 11 on,
  // Maps/Forest, go in front. In the last case the dot is at 10 and y at 13; that gap of 3 is the
  // smallest that gives a folder. When no folder can be cut out, the full name stands alone.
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
  // Both kinds of slash become dots, the space an underscore and the letters lower case; the .ab
  // ending is not added here.
  EXPECT_EQ(tools::ConvertToABName("Assets/Res\\My Maps/A.PNG"), "assets.res.my_maps.a.png");
}

TEST(PackerTest, PacksBundlesIndexPackagedFolderAndServerRoot) {
  test_support::ScratchFolder work;
  // Each bundle after the first depends on the one before it. Only the level sets a short name, a
  // main file, a type and on-demand delivery, so the other two show the defaults.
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
  // A leftover from an earlier run, which packing must clear away.
  work.Write("packaged/stale.txt", "old");

  tools::PackOptions options{(work / "assets").string(), (work / "packaged").string(),
                             (work / "server").string(), tools::DepForm::Binary, ""};
  tools::PackResult result;
  std::string error;
  ASSERT_TRUE(tools::PackContent(options, &result, &error)) << error;
  // The records keep the manifest's order, which the indexing below relies on.
  ASSERT_EQ(result.records.size(), 3u);
  const tools::PackedRecord& forest = result.records[1];
  EXPECT_EQ(forest.fullName, "assets.res.maps.forest.forest_bg.png.ab");
  // With no "short" in the manifest, the file name with its extension is used.
  EXPECT_EQ(forest.shortName, "forest_bg.png");
  EXPECT_EQ(forest.folderPathName, "Maps/Forest/assets.res.maps.forest.forest_bg.png.ab");
  // The manifest names dependencies by asset path, but the record holds their full bundle names.
  EXPECT_EQ(forest.dependencies, std::vector<std::string>{"assets.res.common.atlas.ab"});
  const tools::PackedRecord& level = result.records[2];
  // The level's "onDemand" and "type" settings reach the record as numbers.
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
  // Hash and size describe the finished zip as served, not the source files inside it.
  EXPECT_EQ(engine::Hash::Md5File(served.string()), level.md5);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(served)), level.size);

  auto bundle = engine::ZipArchive::OpenFile(served.string());
  ASSERT_NE(bundle, nullptr);
  // The main file comes first, although a_layout.json would lead in alphabetical order.
  EXPECT_EQ(bundle->Entries(), (std::vector<std::string>{"level1.prefab", "a_layout.json"}));

  auto dep = engine::ZipArchive::OpenFile((packaged / "UpdateInfo/updatefilesbin.txt.ab").string());
  ASSERT_NE(dep, nullptr);
  auto bytes = dep->Read("updatefilesbin.txt");
  ASSERT_TRUE(bytes.has_value());
  // The index is built from all three records, so it lists the on-demand level even though that
  // bundle is absent from the packaged folder.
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
  // The count follows the four marker bytes. The dependencies are in the name table although
  // neither has a record of its own.
  EXPECT_EQ(binary[4], 3);  // a.ab, b.ab, c.ab in the name table
}

TEST(PackerTest, BadManifestsAreRefused) {
  // In order: a path outside the assets folder, a missing asset, a dependency that is not bundled,
  // a duplicate, a "bundles" that is not a list, and text that is not JSON.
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
    // This file exists so that the dependency and duplicate cases cannot fail merely because their
    // asset is missing.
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

// The server may serve a newer data version than the packaged one, in the other index form;
// the configuration documents may name only versions packed beside them.
TEST(PackerTest, TheServerGetsItsOwnDataVersionAndTheDocumentsMustMatch) {
  test_support::ScratchFolder work;
  work.Write("assets/bundles.json", R"({"dataVersion": "7",
      "server": {"dataVersion": "8", "depForm": "text"},
      "bundles": [{"asset": "Data", "short": "data", "onDemand": true}]})");
  work.Write("assets/Data/LevelData.csv", "*,ID\n*,1\n");
  // The extra key names version 3, which is not packed, and the packaged document still passes.
  // The server's document is held to more: its extra key naming version 7 is refused below.
  work.Write("assets/Packaged/GameConfig.json", R"({"versionDic": {"Base": "7", "1.01": "3"}})");
  work.Write("assets/Server/Android/GameConfig.json", R"({"versionDic": {"Base": "8"}})");
  tools::PackOptions options{(work / "assets").string(), (work / "packaged").string(),
                             (work / "server").string(), tools::DepForm::Binary, ""};
  tools::PackResult result;
  std::string error;
  ASSERT_TRUE(tools::PackContent(options, &result, &error)) << error;
  EXPECT_EQ(result.dataVersion, "7");
  EXPECT_EQ(result.serverDataVersion, "8");
  // Gives the index's four marker bytes, or an empty string if the bundle or its entry is missing,
  // so a missing file shows up as a failed comparison.
  auto form = [](const fs::path& bundle) {
    auto zip = engine::ZipArchive::OpenFile(bundle.string());
    if (!zip) return std::string();
    auto bytes = zip->Read("updatefilesbin.txt");
    return bytes ? std::string(bytes->begin(), bytes->begin() + 4) : std::string();
  };
  // The packaged index takes its form from the options and the server's from the manifest; the
  // entry name is the same for both.
  EXPECT_EQ(form(work / "packaged/UpdateInfo/updatefilesbin.txt.ab"), "ABDB");
  EXPECT_EQ(form(work / "server/Android/RES_8/UpdateInfo/updatefilesbin.txt.ab"), "ABDT");
  EXPECT_TRUE(fs::exists(work / "server/Android/RES_8/AssetBundles/assets.data.ab"));
  EXPECT_FALSE(fs::exists(work / "server/Android/RES_7"));
  EXPECT_TRUE(fs::exists(work / "server/Android/GameConfig.json"));

  const char* wrong[][2] = {
      {"assets/Packaged/GameConfig.json", R"({"versionDic": {"Base": "8"}})"},
      {"assets/Server/Android/GameConfig.json", R"({"versionDic": {"Base": "8", "1.21": "7"}})"},
      {"assets/Server/Android/GameConfig.json", R"({"versionDic": {"Base": 8}})"},
      {"assets/Server/Android/GameConfig.json", "not json"},
  };
  for (const auto& [file, text] : wrong) {
    // Both documents are made valid again before one is spoiled, so a bad document from the
    // previous round cannot cause this round's failure.
    work.Write("assets/Packaged/GameConfig.json", R"({"versionDic": {"Base": "7"}})");
    work.Write("assets/Server/Android/GameConfig.json", R"({"versionDic": {"Base": "8"}})");
    work.Write(file, text);
    error.clear();
    EXPECT_FALSE(tools::PackContent(options, &result, &error)) << text;
    EXPECT_NE(error.find("GameConfig.json"), std::string::npos) << error;
  }
}

// The demo content: the packaged copy serves the app's built-in data version, and the served
// copy the version the build put on the test server.
TEST(PackerTest, TheDemoContentsVersionsAgreeWithTheApp) {
  const fs::path build = fs::path(SPYGLASS_PACKAGED_DIR).parent_path();
  // Parsing runs without exceptions, so a missing or malformed document gives an empty version
  // instead of ending the test.
  auto base = [](const fs::path& config) {
    std::ifstream in(config);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() ? doc["versionDic"].value("Base", "") : std::string();
  };
  EXPECT_EQ(base(fs::path(SPYGLASS_PACKAGED_DIR) / "GameConfig.json"),
            game::GameSettingData::LocalDataVersion);
  const std::string served = base(build / "content_root/Quillory/Android/GameConfig.json");
  EXPECT_NE(served, game::GameSettingData::LocalDataVersion);
  // This also catches an unreadable served document: its empty version would pass the inequality
  // above, but leads to a folder named just RES_.
  EXPECT_TRUE(fs::exists(build / "content_root/Quillory/Android" / ("RES_" + served) /
                         "AssetBundles/assets.data.ab"));
}

}  // namespace
