// The game as a newcomer runs it: `spyglass --help`, a wrong folder, and headless runs that
// write a screenshot of the home page, offline and against a content server that is slow, and
// of a map.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/content/asset_bundle.h"
#include "engine/data/json.h"
#include "engine/data/kv_store.h"
#include "engine/world/sprite_atlas.h"
#include "gameplay/map_level_data.h"
#include "tests/support/temp_folder.h"
#include "tools/content_server.h"

namespace {

namespace fs = std::filesystem;

// The game binary sits in the build folder beside the packaged folder the tests read.
fs::path Game() {
  const char* packaged = std::getenv("SPYGLASS_TEST_PACKAGED");
  return packaged ? fs::path(packaged).parent_path() / "spyglass" : fs::path();
}

int RunGame(const std::string& args, const fs::path& log) {
  const std::string command = Game().string() + " " + args + " >" + log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

// A PNG the game wrote, as RGBA rows top first; empty when it does not read.
struct Shot {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  const unsigned char* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * w + x) * 4];
  }
};
Shot ReadShot(const fs::path& path) {
  const std::string png = Read(path);
  Shot shot;
  int n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                            static_cast<int>(png.size()), &shot.w, &shot.h, &n, 4);
  if (!px) return {};
  shot.rgba.assign(px, px + static_cast<size_t>(shot.w) * shot.h * 4);
  stbi_image_free(px);
  return shot;
}

// The first map's layout (the tutorial variant) and item pictures, read from the packaged world.
std::shared_ptr<engine::AssetBundle> Packed(const std::string& file) {
  for (const auto& e : fs::recursive_directory_iterator(Game().parent_path() / "packaged"))
    if (e.path().filename() == file) return engine::AssetBundle::LoadFromFile(e.path().string());
  return nullptr;
}
const game::MapLevelData& Layout() {
  static const game::MapLevelData layout = [] {
    auto bundle = Packed("assets.world.layouts.tutorial_map01_find_a.json.ab");
    auto text =
        bundle ? bundle->LoadAsset<engine::TextAsset>("Tutorial_Map01_Find_A.json") : nullptr;
    auto read = text ? engine::ReadJson<game::MapLevelData>(text->text()) : std::nullopt;
    return read ? *read : game::MapLevelData{};
  }();
  return layout;
}
// Of the layout's items a camera at `at` with view size `size` puts well inside the picture,
// how many there are and how many show their own picture's centre colour.
std::pair<int, int> ItemsShown(const Shot& picture, engine::Vec2 at, float size) {
  auto bundle = Packed("assets.world.items.map01_finditems_tutorial.ab");
  auto atlas = bundle
                   ? bundle->LoadAsset<engine::SpriteAtlas>("Map01_FindItems_Tutorial.spriteatlas")
                   : nullptr;
  EXPECT_TRUE(atlas && Layout().MapAndCamInfo);
  if (!atlas) return {0, 0};
  const int w = picture.w, h = picture.h;
  const float pixelsPerUnit = static_cast<float>(h) / (2 * size);
  int inView = 0, shown = 0;
  for (const game::MapItemInfo& item : Layout().ItemsList) {
    const float sx = (item.posAndrota.x - at.x) * pixelsPerUnit + w / 2.0f;
    const float sy = h / 2.0f - (item.posAndrota.y - at.y) * pixelsPerUnit;
    if (sx < 40 || sy < 40 || sx > w - 40 || sy > h - 40) continue;
    auto sprite = atlas->GetSprite(item.itemName);
    EXPECT_TRUE(sprite) << item.itemName;
    if (!sprite) continue;
    // The picture's centre pixel stays at the item's place however the item is turned.
    const engine::Color32 want =
        sprite->texture->GetPixel(static_cast<int32_t>(sprite->rect.x + sprite->rect.width / 2),
                                  static_cast<int32_t>(sprite->rect.y + sprite->rect.height / 2));
    if (want.a < 255) continue;
    ++inView;
    const unsigned char* got = picture.At(static_cast<int>(sx), static_cast<int>(sy));
    const int diff =
        std::abs(got[0] - want.r) + std::abs(got[1] - want.g) + std::abs(got[2] - want.b);
    if (diff < 60) ++shown;
  }
  return {inView, shown};
}

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Game())) GTEST_SKIP() << "no game binary at " << Game();
  }
  // A headless run on a fresh data folder that ends with a screenshot; empty when it failed.
  Shot RunAndShoot(const std::string& options) {
    const fs::path shot = work.path() / "shot.png";
    const int rc = RunGame("--headless " + options + " --screenshot " + shot.string() + " --data " +
                               (work.path() / "data").string(),
                           work.path() / "run.txt");
    EXPECT_EQ(rc, 0) << Read(work.path() / "run.txt");
    return rc == 0 ? ReadShot(shot) : Shot{};
  }
  // A player who has played before: the start-up in `data` ends on the home page.
  static void ReturningPlayer(const fs::path& data) {
    engine::KeyValueStore store(data / "store.sqlite3");
    store.SetInt("Level", 2);
    store.SetInt("CatLevel", 2);
    store.Flush();
  }
  testing_support::TempFolder work;
};

TEST_F(CommandLine, HelpListsTheOptionsAndWrongFoldersAreSaidPlainly) {
  EXPECT_EQ(RunGame("--help", work.path() / "help.txt"), 0);
  const std::string help = Read(work.path() / "help.txt");
  for (const char* option :
       {"--headless", "--frames", "--data", "--packaged", "--screenshot", "--content", "--map"})
    EXPECT_NE(help.find(option), std::string::npos) << option;

  EXPECT_EQ(RunGame("--headless --frames 1 --packaged " + (work.path() / "none").string(),
                    work.path() / "packaged.txt"),
            2);
  EXPECT_NE(Read(work.path() / "packaged.txt").find("no game content"), std::string::npos);

  std::FILE* blocker = std::fopen((work.path() / "file").c_str(), "w");
  std::fclose(blocker);
  EXPECT_EQ(RunGame("--headless --frames 1 --data " + (work.path() / "file" / "data").string(),
                    work.path() / "data.txt"),
            0);
  EXPECT_NE(Read(work.path() / "data.txt").find("progress will not be saved"), std::string::npos);

  // A map the tables do not have ends the run once the tables are read.
  EXPECT_EQ(RunGame("--headless --frames 600 --content http://127.0.0.1:1 --map 9999 --data " +
                        (work.path() / "data").string(),
                    work.path() / "map.txt"),
            2);
  EXPECT_NE(Read(work.path() / "map.txt").find("no classic level 9999"), std::string::npos);
}

// The screenshot shows the home page: many colours, the blue bottom bar, the light sky.
void ExpectHomePage(const fs::path& shot) {
  const Shot picture = ReadShot(shot);
  ASSERT_FALSE(picture.rgba.empty());
  const int w = picture.w, h = picture.h;
  const unsigned char* px = picture.rgba.data();
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::set<uint32_t> colours;
  for (int i = 0; i < w * h; ++i)
    colours.insert(px[i * 4] | (px[i * 4 + 1] << 8) | (px[i * 4 + 2] << 16));
  EXPECT_GT(colours.size(), 800u);
  // The bottom bar is blue across the whole width; the sky is light above the title.
  for (int x : {10, w / 2, w - 10}) {
    const unsigned char* bar = px + ((h - 6) * w + x) * 4;
    EXPECT_GT(bar[2], bar[0] + 60) << x;
  }
  const unsigned char* sky = px + (240 * w + w / 2) * 4;
  EXPECT_GT(sky[2], 200);
}

TEST_F(CommandLine, AHeadlessRunPhotographsTheHomePage) {
  ReturningPlayer(work.path() / "data");
  const fs::path shot = work.path() / "home.png";
  // No content server answers: the start-up goes on with the packaged content at once.
  ASSERT_EQ(RunGame("--headless --frames 120 --content http://127.0.0.1:1 --screenshot " +
                        shot.string() + " --data " + (work.path() / "data").string(),
                    work.path() / "run.txt"),
            0)
      << Read(work.path() / "run.txt");
  ExpectHomePage(shot);
}

TEST_F(CommandLine, ACountedRunWaitsForASlowServerInsteadOfOutrunningIt) {
  // The configuration answers after 400 ms of real time. Stepping frames as fast as they go,
  // the run would spend its frames long before the answer and give up on the server; a run
  // that keeps requests in real time gets the document, stores it and opens the home page.
  tools::ContentServer server((Game().parent_path() / "content_root").string());
  ASSERT_TRUE(server.Start());
  const std::string config = "/Quillory/Android/GameConfig.json";
  server.SetFault(config, {.fault = tools::Fault::Slow, .delayMs = 400});
  const fs::path shot = work.path() / "home.png";
  const fs::path data = work.path() / "data";
  ReturningPlayer(data);
  ASSERT_EQ(RunGame("--headless --frames 200 --content " + server.BaseUrl() + " --screenshot " +
                        shot.string() + " --data " + data.string(),
                    work.path() / "run.txt"),
            0)
      << Read(work.path() / "run.txt");
  EXPECT_EQ(server.RequestCount(config), 1);
  EXPECT_TRUE(fs::exists(data / "GameConfig.json")) << Read(work.path() / "run.txt");
  ExpectHomePage(shot);
}

// A new player's first map: the tutorial variant of level 1, seen through the map camera
// where its layout opens. The picture is the busy background, and at every item the layout
// puts in view the screen shows that item's own picture.
TEST_F(CommandLine, AMapRunPhotographsTheMapAndTheItemsWhereTheLayoutPutsThem) {
  // The map opens once the start-up has handed over to the home.
  const Shot picture = RunAndShoot("--frames 300 --content http://127.0.0.1:1 --map 1");
  ASSERT_FALSE(picture.rgba.empty());
  const int w = picture.w, h = picture.h;
  const unsigned char* px = picture.rgba.data();
  std::set<uint32_t> colours;
  double sum = 0, squares = 0;
  for (int i = 0; i < w * h; ++i) {
    colours.insert(px[i * 4] | (px[i * 4 + 1] << 8) | (px[i * 4 + 2] << 16));
    const double l = 0.3 * px[i * 4] + 0.59 * px[i * 4 + 1] + 0.11 * px[i * 4 + 2];
    sum += l;
    squares += l * l;
  }
  const double mean = sum / (w * h);
  EXPECT_GT(colours.size(), 3000u);
  EXPECT_GT(std::sqrt(squares / (w * h) - mean * mean), 12);  // not one flat colour

  const auto& camera = *Layout().MapAndCamInfo;
  const auto [inView, shown] =
      ItemsShown(picture, {camera.CamPos.x, camera.CamPos.y}, camera.CamSize);
  EXPECT_GE(inView, 5);
  // A scenery part in front may hide the odd item.
  EXPECT_GE(shown * 10, inView * 7) << shown << " of " << inView;
}

// The same map after the camera glided to the bottom-left area's middle, zoomed in to 4.5 as
// the magnifier does: the items there stand larger, where the new view puts them.
TEST_F(CommandLine, AGlideMovesAndZoomsTheMapCamera) {
  const Shot picture =
      RunAndShoot("--frames 400 --content http://127.0.0.1:1 --map 1 --glide 10.8,16.8,4.5");
  ASSERT_FALSE(picture.rgba.empty());
  const auto [inView, shown] = ItemsShown(picture, {10.8f, 16.8f}, 4.5f);
  EXPECT_GE(inView, 2);
  EXPECT_GE(shown * 10, inView * 7) << shown << " of " << inView;
  EXPECT_EQ(RunGame("--headless --frames 1 --map 1 --glide 1,2", work.path() / "bad.txt"), 2);
  EXPECT_NE(Read(work.path() / "bad.txt").find("--glide needs X,Y,SIZE"), std::string::npos);
}

}  // namespace
