/*
 * Runs the art drawing tool and the packer on small inputs and reads their results back. A test
 * writes its input into a scratch folder, and BuildArt draws from assets/bundles.json into the art
 * folder. PackContent then takes that folder as its generated files and writes bundles, from which
 * the first test loads sprites through the engine. The failing cases look for a fragment of the
 * error text, so rewording a tool's message can break them.
 */
#include "tools/art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/asset_bundle.h"
#include "engine/world/sprite_atlas.h"
#include "tests/support/content_server.h"
#include "tools/packer.h"

namespace {

namespace fs = std::filesystem;

// One atlas, one background and one map make the three pictures, but only the atlas and the map
// are bundled. The redraw test edits this text by searching for the map's seed, so the spacing
// matters and no earlier entry may have a seed that starts with 9.
const char* kManifest = R"({
  "art": {
    "atlases": [{"name": "UIAtlas", "folder": "Art/UI", "panel": true, "emojiSize": 64,
                 "emoji": {"icon_coin": "1FA99", "icon_star": "2B50"}}],
    "backgrounds": [{"name": "bg_home", "folder": "Art/Backgrounds", "style": "event",
                     "seed": 3, "width": 60, "height": 100}],
    "maps": [{"name": "Map01_Pic", "folder": "Art/Maps", "seed": 9, "width": 64, "height": 96}]
  },
  "bundles": [{"asset": "Art/UI", "short": "uiatlas", "main": "UIAtlas.spriteatlas"},
              {"asset": "Art/Maps/Map01_Pic.jpg"}]
})";

tools::art::ArtOptions Options(const test_support::ScratchFolder& work) {
  tools::art::ArtOptions options;
  options.manifestPath = (work / "assets/bundles.json").string();
  options.outDir = (work / "art").string();
  return options;
}

// Drawn art goes through the packer into bundles the game reads: the atlas's sprites under
// the tables' names with their slice borders, the emoji in colour, the map as a picture.
TEST(ArtTest, DrawsAtlasesAndPicturesThePackerBundles) {
  test_support::ScratchFolder work;
  work.Write("assets/bundles.json", kManifest);
  tools::art::ArtResult result;
  std::string error;
  ASSERT_TRUE(tools::art::BuildArt(Options(work), &result, &error)) << error;
  EXPECT_EQ(result.pictures, 3);
  EXPECT_TRUE(fs::exists(work / "art/Art/Maps/Map01_Pic.jpg"));
  EXPECT_TRUE(fs::exists(work / "art/Art/Backgrounds/bg_home.png"));

  tools::PackOptions pack;
  pack.assetsDir = (work / "assets").string();
  pack.packagedDir = (work / "packaged").string();
  // The assets folder holds nothing but the manifest, so the packer can find Art/UI and the map
  // only among the generated files.
  pack.generatedDir = (work / "art").string();
  tools::PackResult packed;
  ASSERT_TRUE(tools::PackContent(pack, &packed, &error)) << error;
  auto bundle =
      engine::AssetBundle::LoadFromFile((work / "packaged/AssetBundles/assets.art.ui.ab").string());
  ASSERT_TRUE(bundle);
  auto atlas = bundle->LoadAsset<engine::SpriteAtlas>("UIAtlas.spriteatlas");
  ASSERT_TRUE(atlas);
  auto button = atlas->GetSprite("btn_green");
  ASSERT_TRUE(button);
  EXPECT_GT(button->border.x, 0);  // sliced: corners keep their size
  auto coin = atlas->GetSprite("icon_coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->rect.width, 64);
  // A gold coin: the middle of the emoji is opaque and yellow, not a grey outline glyph.
  const auto& tex = *coin->texture;
  // Half of the 64 pixel emoji, added to the sprite's corner, gives its middle within the whole
  // atlas texture.
  const int x = static_cast<int>(coin->rect.x + 32), y = static_cast<int>(coin->rect.y + 32);
  // Pixels lie row by row, four bytes each; the cast makes the index arithmetic size_t rather than
  // int.
  const uint8_t* px = &tex.pixels[(static_cast<size_t>(y) * tex.width + x) * 4];
  EXPECT_EQ(px[3], 255);
  // Grey has about equal red and blue, so the gap of 60 tells yellow from it. The bytes are
  // promoted to int, so the sum cannot wrap at 255.
  EXPECT_GT(px[0], px[2] + 60);
  EXPECT_TRUE(fs::exists(work / "packaged/AssetBundles/Maps/assets.art.maps.map01_pic.jpg.ab"));
}

TEST(ArtTest, NothingIsRedrawnUntilTheArtSectionChanges) {
  test_support::ScratchFolder work;
  work.Write("assets/bundles.json", kManifest);
  tools::art::ArtResult first, second, third;
  std::string error;
  ASSERT_TRUE(tools::art::BuildArt(Options(work), &first, &error)) << error;
  const auto stamp = fs::last_write_time(work / "art/Art/UI/UIAtlas.png");
  ASSERT_TRUE(tools::art::BuildArt(Options(work), &second, &error)) << error;
  EXPECT_TRUE(second.upToDate);
  // The flag alone would not show a file rewritten in place, so the file's time is compared too.
  EXPECT_EQ(fs::last_write_time(work / "art/Art/UI/UIAtlas.png"), stamp);
  // Another seed is another map; the same seed draws the same picture.
  std::string changed = kManifest;
  // The searched text is 9 characters long, quotes and space included, so the replacement leaves
  // the rest of the JSON intact.
  changed.replace(changed.find("\"seed\": 9"), 9, "\"seed\": 8");
  work.Write("assets/bundles.json", changed);
  ASSERT_TRUE(tools::art::BuildArt(Options(work), &third, &error)) << error;
  EXPECT_FALSE(third.upToDate);
  const auto a = tools::art::DrawMapPicture(9, 64, 96).Bytes();
  EXPECT_EQ(a, tools::art::DrawMapPicture(9, 64, 96).Bytes());
  EXPECT_NE(a, tools::art::DrawMapPicture(8, 64, 96).Bytes());
}

TEST(ArtTest, BadEntriesFailWithTheirReason) {
  struct Case {
    const char* manifest;
    const char* reason;
  };
  // The entries break different rules: zz is not a hexadecimal code point, ../up climbs out of the
  // output folder, and a width of 100000 is too large.
  const Case cases[] = {
      {R"({"art": {"atlases": [{"name": "A", "folder": "X", "emoji": {"icon_x": "zz"}}]}})",
       "no colour emoji"},
      {R"({"art": {"atlases": [{"name": "A", "folder": "X", "emoji": {"icon_x": "41"}}]}})",
       "no colour emoji"},  // "A" has no colour glyph
      {R"({"art": {"maps": [{"name": "M", "folder": "../up"}]}})", "plain \"folder\""},
      {R"({"art": {"maps": [{"name": "M", "folder": "X", "width": 100000}]}})", "out of range"},
      {"not json", "bad manifest"},
  };
  for (const Case& c : cases) {
    test_support::ScratchFolder work;
    work.Write("assets/bundles.json", c.manifest);
    tools::art::ArtResult result;
    std::string error;
    EXPECT_FALSE(tools::art::BuildArt(Options(work), &result, &error)) << c.manifest;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A hash left by a failed run could make the next run take unfinished art as up to date.
    EXPECT_FALSE(fs::exists(work / "art/.art-hash")) << c.manifest;
  }
}

// An album entry that no level could hand to the album stops the world: one of a mode that
// records no finds, or on a map no classic or premium level shows.
TEST(ArtTest, ACollectibleNoLevelShowsFailsTheWorld) {
  std::string error;
  auto emoji = tools::art::EmojiFont::Open(tools::art::ArtOptions().emojiFontPath, &error);
  if (!emoji) GTEST_SKIP() << error;
  struct Case {
    const char* row;
    const char* reason;
  };
  // The rows differ only in their last two columns, map and mode. The first pairs map 5000001 with
  // mode 3, the second map 5000009 with mode 2, so each is refused for its own reason.
  const Case cases[] = {
      {"*,4001,5,n,collect_rose,1,5000001,3", "collectible 4001 has mode 3"},
      {"*,4001,5,n,collect_rose,1,5000009,2",
       "collectible 4001 names map 5000009, which no classic or premium level shows"},
  };
  for (const Case& c : cases) {
    test_support::ScratchFolder work;
    std::string items = "*,ID,mItemType,NameID,mIcon,mCollectType,mMap,mGametype\n";
    // Thirty plain items, 3001 to 3030, have type 4 and no map; the row under test follows them.
    for (int i = 0; i < 30; ++i) items += "*," + std::to_string(3001 + i) + ",4,n,icon_cup,0,,0\n";
    items += std::string(c.row) + "\n";
    work.Write("Data/ItemData.csv", items);
    const std::map<std::string, std::string> codes = {{"icon_cup", "2615"},
                                                      {"collect_rose", "1F339"}};
    nlohmann::ordered_json bundles = nlohmann::ordered_json::array();
    tools::art::ArtResult result;
    error.clear();
    EXPECT_FALSE(tools::art::BuildWorld(nlohmann::ordered_json::object(), (work / "Data").string(),
                                        codes, *emoji, (work / "art").string(), &bundles, &result,
                                        &error))
        << c.row;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
