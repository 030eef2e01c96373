/*
 * Checks how packed asset files open and what their entries load as. Each test writes a zip from
 * pictures, sounds and JSON built in memory, opens it as a bundle and asks for entries by name and
 * type. Loaded objects are also entered in the engine's shared asset tables, and the tests follow
 * them there until the bundle is unloaded. Damaged entries are expected to give null or a reduced
 * object with a logged line, so the console capture is part of the checks.
 */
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
  // Four bytes a pixel, filled with a rising byte pattern that wraps after 255. The tests look at
  // the size, not at the colours.
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i);
  int length = 0;
  // The encoder returns a buffer that the caller must free, so its bytes are copied out before
  // STBIW_FREE.
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), w * 4, w, h, 4, &length);
  std::vector<uint8_t> out(png, png + length);
  STBIW_FREE(png);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A mono 16-bit PCM WAV of `samples` samples at 44100 Hz, its data chunk declaring
// `declared` samples (the same by default).
std::vector<uint8_t> Wav(uint32_t samples, uint32_t declared = 0) {
  // Zero stands for "as many as there are", so a file that declares no samples cannot be built
  // this way.
  if (declared == 0) declared = samples;
  std::vector<uint8_t> out;
  out.reserve(44 + size_t{samples} * 2);
  // Writes the low `n` bytes of `v`, lowest first, as WAV needs: 44100 in four bytes becomes 44 AC
  // 00 00.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The outer size counts the samples really written, so `declared` affects the data chunk alone.
  // For 4410 samples it is 36 + 8820 = 8856.
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  // A format block of 16 bytes: PCM, one channel, the rate, then 44100 * 2 = 88200 bytes a second,
  // 2 bytes a sample frame and 16 bits a sample.
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(44100, 4);
  put(88200, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(declared * 2, 4);
  // Adds zero bytes, which are silence, and only for the samples that are there.
  out.resize(out.size() + samples * 2);
  return out;
}

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many of these loads fail on purpose, and their log lines are read through `console` instead.
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    path = (folder / "level.ab").string();
    std::string error;
    // A failed assertion in SetUp keeps the test body from running on a missing file.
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
  // Even a small local file is not ready in the frame of the request, so callers can rely on one
  // order of events.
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
  // Asking with the wrong type gives null and does not disturb the object already loaded, as the
  // next line shows.
  EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("map.png"), nullptr);  // wrong type
  EXPECT_EQ(bundle->LoadAsset<engine::Texture2D>("map.png"), map);      // loaded once

  auto atlas = bundle->LoadAsset<engine::SpriteAtlas>("items.spriteatlas");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->GetSprite("cup"), nullptr);
  // The atlas names its picture by entry, and the bundle hands it the object loaded above, not a
  // second copy.
  EXPECT_EQ(atlas->GetSprite("cup")->texture, map);
  // The shared table uses the entry's name without its extension.
  EXPECT_EQ(engine::Assets::Textures().Find("map"), map);

  EXPECT_FALSE(bundle->LoadAsset("broken.png"));
  auto click = bundle->LoadAsset<engine::AudioClip>("click.wav");
  ASSERT_NE(click, nullptr);
  // 4410 samples at 44100 a second make 0.1 s.
  EXPECT_NEAR(click->length, 0.1f, 1e-4);
  EXPECT_EQ(click->name, "click");
  EXPECT_FALSE(bundle->LoadAsset("broken.wav"));
  EXPECT_FALSE(bundle->LoadAsset("broken.anim"));
  EXPECT_FALSE(bundle->LoadAsset("absent.txt"));
}

// Atlases, materials and clips from outside: each damaged one loads as what it can be, with
// one error line, and nothing throws or recurses.
TEST_F(AssetBundleTest, DamagedAtlasesAndClipsLoadWithAnErrorLine) {
  struct Case {
    const char* entry;
    const char* json;
    // How many sprites are left once the unusable ones are dropped.
    size_t sprites;
    const char* line;  // the error line's telling part; empty for none
  };
  // The first three entries name an atlas where a picture belongs, either themselves or each
  // other; following such names would never end. In "names", the sprites with a number and an
  // object for a name and the bare 7 are skipped, which leaves "ok".
  const Case cases[] = {
      {"self.spriteatlas", R"({"texture": "self.spriteatlas", "sprites": [{"name": "a"}]})", 0,
       "its texture self.spriteatlas is no picture"},
      {"ping.spriteatlas", R"({"texture": "pong.spriteatlas", "sprites": [{"name": "a"}]})", 0,
       "its texture pong.spriteatlas is no picture"},
      {"pong.spriteatlas", R"({"texture": "ping.spriteatlas", "sprites": [{"name": "a"}]})", 0,
       "its texture ping.spriteatlas is no picture"},
      {"missing.spriteatlas", R"({"texture": "gone.png", "sprites": [{"name": "a"}]})", 0,
       "its texture gone.png is no picture"},
      {"number.spriteatlas", R"({"texture": 5, "sprites": [{"name": "a"}]})", 0,
       "\"texture\" is not text"},
      {"object.spriteatlas", R"({"texture": {"a": 1}})", 0, "\"texture\" is not text"},
      {"list.spriteatlas", R"({"texture": "map.png", "sprites": {"name": "a"}})", 0,
       "\"sprites\" is not a list"},
      {"bare.spriteatlas", R"({"sprites": [{"name": "a"}]})", 0, "sprites without a texture"},
      {"names.spriteatlas",
       R"({"texture": "map.png", "sprites": [{"name": 5}, {"name": {}}, 7,
                   {"name": "ok", "x": -5, "y": 1, "w": 100, "h": 1e300,
                    "border": [1, "x", 1e300, -5]}]})",
       1, "skipped 3 sprites"},
      {"empty.spriteatlas", R"({})", 0, ""},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries = {{"map.png", Png(4, 2)}};
  for (const Case& c : cases) entries.push_back({c.entry, Bytes(c.json)});
  entries.push_back({"shader.mat", Bytes(R"({"shader": 5, "floats": {"_Gray": 1}})")});
  entries.push_back({"cut.wav", Wav(4410, 1000000)});
  // The largest count whose doubled byte length, 0xFFFFFFFE, still fits the 32-bit field.
  entries.push_back({"huge.wav", Wav(4410, 0x7FFFFFFF)});
  const std::string hostile = (folder / "hostile.ab").string();
  std::string error;
  ASSERT_TRUE(tools::WriteZip(hostile, entries, &error)) << error;
  auto bundle = AssetBundle::LoadFromFile(hostile);
  ASSERT_NE(bundle, nullptr);
  for (const Case& c : cases) {
    // Cleared for each entry, so that the count below belongs to this load alone.
    console.Clear();
    auto atlas = bundle->LoadAsset<engine::SpriteAtlas>(c.entry);
    // A damaged atlas is still an object, if an empty one. Code that holds it needs no null check,
    // only a check for its sprites.
    ASSERT_NE(atlas, nullptr) << c.entry;
    EXPECT_EQ(atlas->spriteCount(), c.sprites) << c.entry;
    // An empty `line` marks the entry that must load silently.
    EXPECT_EQ(console.Lines(engine::LogChannel::Error).size(), c.line[0] ? 1u : 0u) << c.entry;
    if (c.line[0]) {
      EXPECT_TRUE(console.ContainsSubstring(c.line)) << c.entry;
    }
  }
  // A sprite's rectangle stays inside its picture, its border within bounds.
  auto names = bundle->LoadAsset<engine::SpriteAtlas>("names.spriteatlas");
  // The picture is 4 by 2. x is raised from -5 to 0, the width is cut from 100 to 4, and from y =
  // 1 there is one row left for the height.
  EXPECT_EQ(names->GetSprite("ok")->rect, engine::Rect(0, 1, 4, 1));
  // Text in place of a number counts as 0, 1e300 is cut to 4096 and -5 is raised to 0.
  EXPECT_EQ(names->GetSprite("ok")->border, engine::Vec4(1, 0, 4096, 0));

  // A material whose shader is not text is refused, not thrown out of the load.
  console.Clear();
  EXPECT_FALSE(bundle->LoadAsset("shader.mat"));
  EXPECT_TRUE(console.ContainsSubstring("material shader: \"shader\" is not text"));

  // A clip's length counts the samples present, whatever its header declares.
  for (const char* clip : {"cut.wav", "huge.wav"}) {
    auto cut = bundle->LoadAsset<engine::AudioClip>(clip);
    ASSERT_NE(cut, nullptr) << clip;
    EXPECT_NEAR(cut->length, 0.1f, 1e-4) << clip;
  }
}

TEST_F(AssetBundleTest, UnloadKeepsOrDropsWhatWasTaken) {
  auto bundle = AssetBundle::LoadFromFile(path);
  ASSERT_NE(bundle, nullptr);
  auto map = bundle->LoadAsset<engine::Texture2D>("map.png");
  bundle->Unload(false);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_FALSE(bundle->LoadAsset("items.spriteatlas"));  // the file is closed
  EXPECT_EQ(map->width, 4);                              // taken objects stay usable
  // Unload(false) leaves the picture in the shared table too, so it can still be found by name.
  EXPECT_EQ(engine::Assets::Textures().Find("map"), map);

  auto again = AssetBundle::LoadFromFile(path);
  auto map2 = again->LoadAsset<engine::Texture2D>("map.png");
  again->Unload(true);
  // The table entry goes with the unload itself, although `map2` is still held here.
  EXPECT_EQ(engine::Assets::Textures().Find("map"), nullptr);
}

TEST_F(AssetBundleTest, AFileThatIsNoBundleOpensAsNone) {
  folder.Write("fake.ab", "<html>portal</html> and more bytes to pass the size");
  auto op = AssetBundle::LoadFromFileAsync((folder / "fake.ab").string());
  engine::Runtime::Get().Step(0.02f);
  ASSERT_TRUE(op->isDone());
  // The operation finishes with no bundle, so code waiting for isDone() is not left waiting.
  EXPECT_EQ(op->assetBundle, nullptr);
  EXPECT_EQ(AssetBundle::LoadFromFile((folder / "none.ab").string()), nullptr);
}

}  // namespace
