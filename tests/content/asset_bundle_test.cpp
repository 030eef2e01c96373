#include "engine/content/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/anim/audio_source.h"
#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/world/assets.h"
#include "tests/support/content_server.h"
#include "tools/packer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using engine::AssetBundle;

std::vector<uint8_t> Png(int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i);
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), w * 4, w, h, 4, &length);
  std::vector<uint8_t> out(png, png + length);
  STBIW_FREE(png);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A mono 16-bit PCM WAV of `samples` samples at 44100 Hz.
std::vector<uint8_t> Wav(uint32_t samples) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(44100, 4);
  put(88200, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  out.resize(out.size() + samples * 2);
  return out;
}

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    path = (folder / "level.ab").string();
    std::string error;
    ASSERT_TRUE(tools::WriteZip(
        path,
        {{"level.prefab", Bytes("{\"name\":\"Level\"}")},
         {"map.png", Png(4, 2)},
         {"items.spriteatlas",
          Bytes(R"({"texture":"map.png","sprites":[{"name":"cup","x":1,"y":0,"w":2,"h":2}]})")},
         {"broken.png", Bytes("not a picture")},
         {"click.wav", Wav(4410)},
         {"broken.wav", Bytes("RIFF....WAVEdata")},
         {"broken.anim", Bytes("{")}},
        &error));
  }
  test_support::ScratchFolder folder;
  std::string path;
  engine::ConsoleCapture console;
};

TEST_F(AssetBundleTest, OpensOnALaterFrameAndLoadsAssetsByNameAndType) {
  auto op = AssetBundle::LoadFromFileAsync(path);
  EXPECT_FALSE(op->isDone());
  engine::Runtime::Get().Step(0.02f);
  ASSERT_TRUE(op->isDone());
  auto bundle = op->assetBundle;
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetAllAssetNames().front(), "level.prefab");
  auto main = bundle->MainAsset();
  ASSERT_TRUE(main.Is<engine::ObjectTemplate>());
  EXPECT_EQ(main.As<engine::ObjectTemplate>()->name, "Level");

  auto map = bundle->LoadAsset<engine::Texture2D>("map.png");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 4);
  EXPECT_EQ(map->height, 2);
  EXPECT_TRUE(map->HasPixels());
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("map.png"), nullptr);  // wrong type
  EXPECT_EQ(bundle->LoadAsset<engine::Texture2D>("map.png"), map);      // loaded once

  auto atlas = bundle->LoadAsset<engine::SpriteAtlas>("items.spriteatlas");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->GetSprite("cup"), nullptr);
  EXPECT_EQ(atlas->GetSprite("cup")->texture, map);
  EXPECT_EQ(engine::Assets::Textures().Find("map"), map);

  EXPECT_FALSE(bundle->LoadAsset("broken.png"));
  auto click = bundle->LoadAsset<engine::AudioClip>("click.wav");
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->length, 0.1f, 1e-4);
  EXPECT_EQ(click->name, "click");
  EXPECT_FALSE(bundle->LoadAsset("broken.wav"));
  EXPECT_FALSE(bundle->LoadAsset("broken.anim"));
  EXPECT_FALSE(bundle->LoadAsset("absent.txt"));
}

TEST_F(AssetBundleTest, UnloadKeepsOrDropsWhatWasTaken) {
  auto bundle = AssetBundle::LoadFromFile(path);
  ASSERT_NE(bundle, nullptr);
  auto map = bundle->LoadAsset<engine::Texture2D>("map.png");
  bundle->Unload(false);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_FALSE(bundle->LoadAsset("items.spriteatlas"));  // the file is closed
  EXPECT_EQ(map->width, 4);                              // taken objects stay usable
  EXPECT_EQ(engine::Assets::Textures().Find("map"), map);

  auto again = AssetBundle::LoadFromFile(path);
  auto map2 = again->LoadAsset<engine::Texture2D>("map.png");
  again->Unload(true);
  EXPECT_EQ(engine::Assets::Textures().Find("map"), nullptr);
}

TEST_F(AssetBundleTest, AFileThatIsNoBundleOpensAsNone) {
  folder.Write("fake.ab", "<html>portal</html> and more bytes to pass the size");
  auto op = AssetBundle::LoadFromFileAsync((folder / "fake.ab").string());
  engine::Runtime::Get().Step(0.02f);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->assetBundle, nullptr);
  EXPECT_EQ(AssetBundle::LoadFromFile((folder / "none.ab").string()), nullptr);
}

}  // namespace
