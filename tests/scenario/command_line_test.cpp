// The game as a newcomer runs it: `spyglass --help`, a wrong folder, and headless runs that
// write a screenshot of the home page, offline and against a content server that is slow.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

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

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Game())) GTEST_SKIP() << "no game binary at " << Game();
  }
  testing_support::TempFolder work;
};

TEST_F(CommandLine, HelpListsTheOptionsAndWrongFoldersAreSaidPlainly) {
  EXPECT_EQ(RunGame("--help", work.path() / "help.txt"), 0);
  const std::string help = Read(work.path() / "help.txt");
  for (const char* option :
       {"--headless", "--frames", "--data", "--packaged", "--screenshot", "--content"})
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
}

// The screenshot shows the home page: many colours, the blue bottom bar, the light sky.
void ExpectHomePage(const fs::path& shot) {
  const std::string png = Read(shot);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                            static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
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
  stbi_image_free(px);
}

TEST_F(CommandLine, AHeadlessRunPhotographsTheHomePage) {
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
  ASSERT_EQ(RunGame("--headless --frames 200 --content " + server.BaseUrl() + " --screenshot " +
                        shot.string() + " --data " + data.string(),
                    work.path() / "run.txt"),
            0)
      << Read(work.path() / "run.txt");
  EXPECT_EQ(server.RequestCount(config), 1);
  EXPECT_TRUE(fs::exists(data / "GameConfig.json")) << Read(work.path() / "run.txt");
  ExpectHomePage(shot);
}

}  // namespace
