/*
 * Runs `DownloadsManager` against a local server that can be told to fail, stall or send wrong
 * data. Each `DownloadAsset` call returns a job, and jobs that ask for the same URL share one
 * loader in `CacheDownloadLoaders`. A loader either waits in `CurNeedDownloadQueue` or runs and is
 * counted in `CurUseThreadCount`. Work advances as the runtime is stepped, so the tests wait with
 * `RunUntil` and then compare flags, files on disk and request counts. A last test checks how
 * `FileUtil::SaveFile` writes a file.
 */
#include "content/update/downloads_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "content/update/file_util.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/hash.h"
#include "foundation/pv_log.h"
#include "tests/support/content_server.h"

namespace {

namespace fs = std::filesystem;
using game::DownloadLoader;
using game::DownloadsManager;
using game::DownloadUrlInfo;
using tools::Fault;
using tools::FaultRule;

// Frames with a fixed step; the server answers in real time, so each frame also waits 1 ms.
bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
  // The condition is tested before each frame and once more at the end, so it must bear repeated
  // calls, and one that already holds runs no frame. The default of 20000 frames is 400 s of game
  // time but at least 20 s of real time.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    engine::Runtime::Get().Step(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Gives relative paths with forward slashes, sorted because directory iteration has no fixed
// order. A folder that does not exist counts as empty, so tests can compare the whole list and
// notice any leftover file.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class DownloadsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    // The reset comes before `Instance()`, so that the manager is fetched from a fresh runtime.
    engine::Runtime::Get().Reset();
    game::PVLog::SetLogLevel(game::PVLog::Level::DEBUG);
    engine::Files::SetDataFolder(data.path());
    manager = DownloadsManager::Instance();
    engine::Runtime::Get().Step(0.02f);  // Start() sets the device's limit
    // Set after the step, because `Start()` would otherwise overwrite it with the device's own
    // limit.
    manager->AllMaxThreadCount = 5;
  }
  // Runs before the members are destroyed, so the runtime is cleared while the server and the
  // folders still exist.
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // Size and MD5 are taken from the same body that is served, so a download without a fault
  // matches its record.
  DownloadUrlInfo Entry(const std::string& name, const std::string& body, bool withMd5 = true) {
    served.Write(name, body);
    return {served.Url(name), (data / "AssetBundles" / name).string(),
            static_cast<int64_t>(body.size()),
            withMd5 ? engine::Hash::Md5(std::string_view(body)) : ""};
  }

  test_support::ScratchFolder data;
  test_support::ServedFolder served;
  DownloadsManager* manager = nullptr;
  engine::ConsoleCapture console;
};

// A given time-out of 15 becomes 16. With 0 the size decides: 1048576 bytes get 206, while 148480
// bytes get 31, the same as an unknown size of 0.
TEST_F(DownloadsManagerTest, TimeOutsFollowTheSize) {
  EXPECT_EQ(DownloadLoader({"u", "p", 0, ""}, nullptr, 15).RequestTimeout(), 16);
  EXPECT_EQ(DownloadLoader({"u", "p", 0, ""}, nullptr, 0).RequestTimeout(), 31);
  EXPECT_EQ(DownloadLoader({"u", "p", 1048576, ""}, nullptr, 0).RequestTimeout(), 206);
  EXPECT_EQ(DownloadLoader({"u", "p", 148480, ""}, nullptr, 0).RequestTimeout(), 31);
}

TEST_F(DownloadsManagerTest, AListJobGoesOnPastAFailedFile) {
  auto a = Entry("a.ab", std::string(3000, 'a'));
  auto b = Entry("b.ab", "bbbb");
  auto c = Entry("c.ab", std::string(5000, 'c'));
  served.server().SetFault("/b.ab", FaultRule{Fault::NotFound});
  int calls = 0;
  bool result = true;
  std::shared_ptr<game::DownloadHelper> job;
  // The callback reads `job`, which is assigned only when this call returns, so the callback must
  // come on a later frame and not from inside the call.
  job = manager->DownloadAsset("level", {a, b, c}, 8004, [&](bool ok) {
    ++calls;
    result = ok;
    EXPECT_TRUE(job->IsFinishDown);  // the flags are set before the callback
    EXPECT_FALSE(job->IsDownloadSuccess);
  });
  EXPECT_EQ(job->NeedDownloadSize, 8004.0f);
  ASSERT_TRUE(RunUntil([&] { return job->IsFinishDown; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
  // 3000 and 5000 bytes arrived; the 4 missing from 8004 are those of the failed b.ab.
  EXPECT_EQ(job->AlreadyDownloadSize(), 8000);
  ASSERT_EQ(job->mErrorUrlList.size(), 1u);
  EXPECT_EQ(job->mErrorUrlList[0].Url, b.Url);
  EXPECT_EQ(FilesIn(data / "AssetBundles"), (std::vector<std::string>{"a.ab", "c.ab"}));
  EXPECT_TRUE(manager->EnableList.empty());
  EXPECT_EQ(manager->CurUseThreadCount, 0);
  EXPECT_TRUE(console.ContainsSubstring("Download Fail=" + b.Url));
  EXPECT_TRUE(console.ContainsSubstring("Download File Error : "));
}

TEST_F(DownloadsManagerTest, EveryFaultFailsAndLeavesNoPartialFile) {
  const std::string body(20000, 'z');
  auto good = Entry("keep.ab", body);
  // A good copy is already in place; no failed download may replace it.
  engine::Files::MakeFolders(data / "AssetBundles");
  engine::Files::WriteAtomic(good.SavePath, "old good copy");
  struct Case {
    const char* name;
    FaultRule rule;
  };
  const Case cases[] = {
      {"not found", {Fault::NotFound}},      {"server error", {Fault::ServerError}},
      {"cut off", {Fault::CutOff, 0, 7000}}, {"wrong bytes", {Fault::WrongBytes}},
      {"slow", {Fault::Slow, 4000}},
  };
  // Each round waits for its job to finish before the next one asks for the same URL, so every
  // fault meets a download of its own.
  for (const Case& c : cases) {
    served.server().SetFault("/keep.ab", c.rule);
    bool finished = false, ok = true;
    auto job = manager->DownloadAsset(
        "keep", good.Url, good.SavePath,
        [&](bool result) {
          finished = true;
          ok = result;
        },
        1, good.size, good.md5);  // 2 s for the whole request
    ASSERT_TRUE(RunUntil([&] { return finished; })) << c.name;
    EXPECT_FALSE(ok) << c.name;
    EXPECT_FALSE(job->IsDownloadSuccess) << c.name;
    EXPECT_EQ(engine::Files::ReadText(good.SavePath), "old good copy") << c.name;
    // The list must hold keep.ab and nothing else, which also rules out a temporary file left
    // beside it.
    EXPECT_EQ(FilesIn(data / "AssetBundles"), std::vector<std::string>{"keep.ab"}) << c.name;
  }
  // A size that disagrees with the record fails as well, even with no MD5 given.
  served.server().ClearFaults();
  bool finished = false, ok = true;
  // The record says 20001 bytes and the server sends 20000. With no MD5 to compare, the size check
  // alone has to reject the file.
  manager->DownloadAsset(
      "keep", good.Url, good.SavePath, [&](bool r) { finished = true, ok = r; }, 0, good.size + 1);
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_FALSE(ok);
  // And with nothing wrong, the new file replaces the old one.
  finished = false;
  manager->DownloadAsset(
      "keep", good.Url, good.SavePath, [&](bool r) { finished = true, ok = r; }, 0, good.size,
      good.md5);
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(engine::Files::ReadText(good.SavePath), body);
}

// Both jobs are made before any frame runs, so the second finds the first one's loader and joins
// it. `calls` adds only successes, so 2 means that both jobs were told of the one download. The
// loader leaves the cache when it is done, which is why a later job makes a new request.
TEST_F(DownloadsManagerTest, JobsAskingForOneUrlShareOneDownload) {
  auto a = Entry("shared.ab", "shared bytes");
  int calls = 0;
  auto first = manager->DownloadAsset(
      "one", a.Url, a.SavePath, [&](bool ok) { calls += ok; }, 0);
  auto second = manager->DownloadAsset("two", {a}, a.size, [&](bool ok) { calls += ok; });
  EXPECT_EQ(manager->CacheDownloadLoaders.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return first->IsFinishDown && second->IsFinishDown; }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(served.server().RequestCount("/shared.ab"), 1);
  EXPECT_TRUE(manager->CacheDownloadLoaders.empty());
  // Later, the same URL downloads again.
  auto third = manager->DownloadAsset("three", a.Url, a.SavePath, nullptr, 0);
  ASSERT_TRUE(RunUntil([&] { return third->IsFinishDown; }));
  EXPECT_EQ(served.server().RequestCount("/shared.ab"), 2);
}

TEST_F(DownloadsManagerTest, AtMostTheLimitRunAtOnce) {
  manager->AllMaxThreadCount = 3;
  std::vector<DownloadUrlInfo> list;
  for (int i = 0; i < 5; ++i) {
    list.push_back(Entry("f" + std::to_string(i) + ".ab", std::string(100, 'x')));
    // The delay keeps downloads overlapping, so that the limit is really reached and `most` can be
    // compared with exactly 3.
    served.server().SetFault("/f" + std::to_string(i) + ".ab", FaultRule{Fault::Slow, 150});
  }
  auto job = manager->DownloadAsset("all", list, 500, nullptr);
  int most = 0;
  // The condition also serves as a probe on each frame: running and waiting loaders must add up to
  // the cached ones, for instance 3 and 2 out of 5.
  ASSERT_TRUE(RunUntil([&] {
    most = std::max(most, manager->CurUseThreadCount);
    EXPECT_EQ(manager->CurUseThreadCount + static_cast<int>(manager->CurNeedDownloadQueue.size()),
              static_cast<int>(manager->CacheDownloadLoaders.size()));
    return job->IsFinishDown;
  }));
  EXPECT_EQ(most, 3);
  EXPECT_TRUE(job->IsDownloadSuccess);
  EXPECT_EQ(job->AlreadyDownloadSize(), 500);
}

TEST_F(DownloadsManagerTest, ProgressOfListAndSingleJobs) {
  auto big = Entry("big.ab", std::string(40000, 'b'));
  served.server().SetFault("/big.ab", FaultRule{Fault::Trickle, 100, 0, 10000});
  auto list = manager->DownloadAsset("list", {big}, big.size, nullptr);
  float midway = 0;
  ASSERT_TRUE(RunUntil([&] {
    // Keeps the last progress seen before the end. The body arrives in parts, so some frame should
    // find the job between nothing and 40000 bytes.
    if (!list->IsFinishDown && list->GetDownloadSize() > 0) midway = list->GetDownloadProgress();
    return list->IsFinishDown;
  }));
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  EXPECT_FLOAT_EQ(list->GetDownloadSize(), 40000.0f);

  // A single-file job without a known size shows 0 bytes until it finishes.
  fs::remove(big.SavePath);
  // The trickle rule still applies, so this download also lasts long enough for the probe below to
  // look at it while it runs.
  auto single = manager->DownloadAsset("single", big.Url, big.SavePath, nullptr, 0);
  EXPECT_EQ(single->NeedDownloadSize, 0.0f);
  ASSERT_TRUE(RunUntil([&] {
    EXPECT_EQ(single->GetDownloadSize(), 0.0f);
    return single->IsFinishDown;
  }));
  EXPECT_TRUE(single->IsDownloadSuccess);
}

TEST_F(DownloadsManagerTest, StopAllDownloadCallsNoCallback) {
  auto a = Entry("s1.ab", "one");
  auto b = Entry("s2.ab", "two");
  served.server().SetFault("/s1.ab", FaultRule{Fault::Slow, 300});
  int calls = 0;
  auto job = manager->DownloadAsset("stop", {a, b}, 6, [&](bool) { ++calls; });
  // One step lets downloads begin, so that the stop meets a running one and not just a queue.
  engine::Runtime::Get().Step(0.02f);
  EXPECT_GT(manager->CurUseThreadCount, 0);
  manager->StopAllDownload();
  // A stopped job is not marked as finished, so code that waits for `IsFinishDown` after
  // `StopAllDownload` would wait for ever.
  EXPECT_FALSE(job->IsFinishDown);
  EXPECT_TRUE(manager->EnableList.empty());
  EXPECT_EQ(manager->CurUseThreadCount, 0);
  // A condition that is never true simply runs 10 frames. The 50 rounds take at least half a
  // second, time for a late answer to call the callback or write the file if the stop had missed
  // it.
  for (int i = 0; i < 50; ++i) RunUntil([] { return false; }, 10);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(fs::exists(a.SavePath));

  bool ok = false;
  // The manager must stay usable after a stop, even for a URL that belonged to the stopped job.
  auto again = manager->DownloadAsset(
      "again", b.Url, b.SavePath, [&](bool r) { ok = r; }, 0);
  ASSERT_TRUE(RunUntil([&] { return again->IsFinishDown; }));
  EXPECT_TRUE(ok);
}

}  // namespace

namespace {

// Neither folder in the path exists at first, so the first save has to make both. The second save
// goes through the string overload and must replace the content, not append to it. The final
// listing shows that no temporary file remains next to x.ab.
TEST(FileUtilTest, SaveFileMakesTheFolderAndReplacesTheFile) {
  test_support::ScratchFolder folder;
  const std::string path = (folder / "AssetBundles/Maps/x.ab").string();
  EXPECT_TRUE(game::FileUtil::SaveFile(path, std::vector<uint8_t>{'a', 'b'}));
  EXPECT_EQ(engine::Files::ReadText(path), "ab");
  EXPECT_TRUE(game::FileUtil::SaveFile(path, std::string("new")));
  EXPECT_EQ(engine::Files::ReadText(path), "new");
  EXPECT_EQ(FilesIn(folder / "AssetBundles"), std::vector<std::string>{"Maps/x.ab"});
}

}  // namespace
