// A bundle's template names its own pictures, atlases and materials.

#include <gtest/gtest.h>

#include "engine/content/asset_bundle.h"
#include "engine/content/object_template.h"
#include "engine/content/world_registration.h"
#include "engine/data/files.h"
#include "engine/world/assets.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/png_bytes.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/packer.h"

namespace {

using namespace engine;

// Uses the full runtime fixture, because the template is turned into a live object and not just
// loaded.
class BundleOwnAssetsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The template names its component by the text "SpriteRenderer", which can be resolved only
    // after this registration. It follows the base set-up, which prepares the runtime.
    RegisterWorldComponents();
  }
  testing_support::TempFolder work;
};

// A bundle whose template names its own atlas's sprite and its own material: both are there
// when it is instantiated, and an unload with its objects takes them out of the tables again.
TEST_F(BundleOwnAssetsTest, ABundlesTemplateFindsItsOwnPicturesAndMaterials) {
  // The references are plain names: "ThingAtlas/cup" is the atlas entry without its extension and
  // then the sprite, and "ThingMat" is the material entry without its extension.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Thing.prefab",
       R"({"name": "Thing", "components": [{"type": "SpriteRenderer", "fields":
           {"sprite": "ThingAtlas/cup", "material": "ThingMat"}}]})"},
      {"ThingAtlas.png", testing_support::PngBytes(8, 8)},
      {"ThingAtlas.spriteatlas",
       R"({"texture": "ThingAtlas.png", "sprites": [{"name": "cup", "x": 0, "y": 0, "w": 4, "h": 4}]})"},
      {"ThingMat.mat", R"({"shader": "Sprites/Default", "floats": {"_Gray": 0}})"}};
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  // Copies by iterator, so zero bytes inside the PNG text are kept.
  for (const auto& [name, text] : files)
    entries.emplace_back(name, std::vector<uint8_t>(text.begin(), text.end()));
  std::string error;
  const std::string path = (work / "thing.ab").string();
  ASSERT_TRUE(tools::WriteZip(path, entries, &error)) << error;
  auto bundle = AssetBundle::LoadFromFile(path);
  ASSERT_TRUE(bundle);
  // Only the main asset is asked for. The test never loads the atlas or the material itself, so
  // the renderer can have them only through the bundle's own work.
  auto source = bundle->MainAsset().As<ObjectTemplate>();
  ASSERT_TRUE(source);
  GameObject* thing = source->Instantiate(true);
  auto* r = thing->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(r->sprite);
  EXPECT_EQ(r->sprite->name, "cup");
  ASSERT_TRUE(r->sharedMaterial());
  EXPECT_EQ(r->sharedMaterial()->name, "ThingMat");
  EXPECT_TRUE(Assets::Materials().Contains("ThingMat"));
  EXPECT_TRUE(console->Lines(LogChannel::Error).empty());
  // The instance still exists and uses both assets, yet their names must leave the tables.
  bundle->Unload(true);
  EXPECT_FALSE(Assets::Materials().Contains("ThingMat"));
  EXPECT_FALSE(Assets::Atlases().Contains("ThingAtlas"));
}

}  // namespace
