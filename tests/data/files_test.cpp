/*
 * Runs the file helpers against real folders on disk: atomic writes, size-limited reads, folder
 * handling, removal of temporaries left by dead writers, and path joining that cannot leave its
 * base. The cleanup tests use forked children to get what one process cannot fake, such as a write
 * killed half way, a process id that is gone and a lock held by another process. The stderr switch
 * and the data folder are shared by the whole process, so a test that silences stderr turns it
 * back on.
 */
#include "engine/data/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>

#include "engine/core/console.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Files;

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  testing_support::TempFolder dir;
  auto file = dir / "save.json";
  ASSERT_TRUE(Files::WriteAtomic(file, "first"));
  // The length is given because the text holds a zero byte: 3 + 1 + 3 = 7 bytes, where a plain C
  // string would end after "sec".
  ASSERT_TRUE(Files::WriteAtomic(file, std::string("sec\0ond", 7)));
  EXPECT_EQ(Files::ReadText(file), std::string("sec\0ond", 7));
  auto bytes = Files::ReadBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 7u);
  // An exact listing, so a temporary left beside the target would fail here too.
  EXPECT_EQ(Files::List(dir.path()), std::vector<std::string>{"save.json"});
  ASSERT_TRUE(Files::WriteAtomic(file, ""));
  EXPECT_EQ(Files::ReadText(file), "");
}

TEST(Files, FailuresReportFalseOrNothing) {
  testing_support::TempFolder dir;
  // The error is expected, so it is kept off the terminal and counted through the capture instead.
  // Only EXPECT checks stand before the switch is restored, since a failed ASSERT would return and
  // leave stderr off for later tests.
  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing" / "x", "data"));  // folder must exist
  EXPECT_EQ(console.Lines(engine::LogChannel::Error).size(), 1u);
  engine::Console::SetStderrEnabled(true);

  EXPECT_FALSE(Files::ReadText(dir / "nope"));
  EXPECT_FALSE(Files::ReadText(dir.path()));  // a folder is not a file
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(100, 'a')));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_FALSE(Files::ReadText(dir / "big", 99));
  EXPECT_TRUE(Files::ReadText(dir / "big", 100));
  EXPECT_TRUE(Files::List(dir / "nope").empty());
}

TEST(Files, FoldersExistAndDelete) {
  testing_support::TempFolder dir;
  // Neither level exists yet, so MakeFolders has to create the parent as well.
  auto nested = dir / "LevelCacheData/Daily";
  EXPECT_FALSE(Files::Exists(nested));
  ASSERT_TRUE(Files::MakeFolders(nested));
  ASSERT_TRUE(Files::MakeFolders(nested));  // again is fine
  ASSERT_TRUE(Files::WriteAtomic(nested / "DailySaveData", "{}"));
  EXPECT_TRUE(Files::Exists(nested / "DailySaveData"));
  EXPECT_TRUE(Files::Delete(nested / "DailySaveData"));
  EXPECT_FALSE(Files::Exists(nested / "DailySaveData"));
  EXPECT_TRUE(Files::Delete(nested / "DailySaveData"));  // already gone
}

size_t TemporariesUnder(const std::filesystem::path& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    count += entry.path().filename().string().find(".tmp") != std::string::npos;
  return count;
}

// A process id that names no process: a child that has ended and been reaped.
pid_t GonePid() {
  // The wait matters: until it is reaped, an ended child still occupies its process id. The child
  // leaves with _exit so that it runs none of the exit handlers or stream flushes inherited from
  // the test process.
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// Makes a file that looks ageSeconds old. The time is set after the stream has closed, since
// writing would move it back to now.
void Touch(const std::filesystem::path& path, int ageSeconds = 0) {
  std::ofstream(path) << "partial";
  const timespec when[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
  utimensat(AT_FDCWD, path.c_str(), when, 0);
}

// A write killed part way (the file-size limit stops it with SIGXFSZ) leaves its temporary;
// the restart's first use of the data folder removes every one, the old files untouched.
TEST(Files, AKilledWriteLeavesNothingAfterARestart) {
  testing_support::TempFolder dir;
  const auto bundles = dir / "AssetBundles/Maps/Forest";
  ASSERT_TRUE(Files::MakeFolders(bundles));
  ASSERT_TRUE(Files::WriteAtomic(dir / "save.json", "old"));
  for (const auto& target : {dir / "save.json", bundles / "forest.ab"}) {
    testing_support::InKilledChild([&] {
      // The limits are set inside the child, so the test process keeps its own. SIGXFSZ dumps core
      // by default, which the zero core limit prevents, and 1 MiB cannot fit under 4096 bytes, so
      // the write cannot finish.
      const rlimit noCore{0, 0}, small{4096, 4096};
      setrlimit(RLIMIT_CORE, &noCore);
      setrlimit(RLIMIT_FSIZE, &small);
      Files::WriteAtomic(target, std::string(1 << 20, 'x'));  // stopped part way
    });
  }
  ASSERT_EQ(TemporariesUnder(dir.path()), 2u);  // what the kills left

  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  Files::SetDataFolder(dir.path());
  EXPECT_EQ(Files::DataFolder(), dir.path());
  EXPECT_EQ(TemporariesUnder(dir.path()), 0u);
  EXPECT_TRUE(console.ContainsSubstring("removed 2 unfinished writes under"));
  EXPECT_EQ(Files::ReadText(dir / "save.json"), "old");
  EXPECT_FALSE(Files::Exists(bundles / "forest.ab"));
  engine::Console::SetStderrEnabled(true);

  // Outside the data folder, a folder's first write in a run sweeps it.
  testing_support::TempFolder other;
  // Written just now, but by a process that has gone, so its fresh time does not save it.
  Touch(other / ("level.json.tmp" + std::to_string(GonePid()) + "_3"));
  ASSERT_TRUE(Files::WriteAtomic(other / "level.json", "{}"));
  EXPECT_EQ(Files::List(other.path()), std::vector<std::string>{"level.json"});
}

// Only what no write will finish goes: not another process's write in progress, nor files
// that merely look alike.
TEST(Files, SweepsLeaveWritesInProgressAlone) {
  testing_support::TempFolder dir;
  const std::string own = std::to_string(getpid());
  Touch(dir / ("a.json.tmp" + own + "_999999"));  // this process's, not being written
  Touch(dir / ("b.json.tmp" + std::to_string(GonePid()) + "_0"));
  // Process 1 lives as long as the system does, so this file and the next differ only in age, and
  // age has to decide between them.
  Touch(dir / "c.json.tmp1_0");       // a live process wrote it just now
  Touch(dir / "d.json.tmp1_1", 120);  // nobody has held it for two minutes
  // Each name lacks one part of the form name.tmp<digits>_<digits>: a number, the process id, the
  // underscore, a numeric id, or the name in front. They are made old so that their age cannot be
  // what spares them.
  for (const char* lookAlike : {"notes.tmp", "e.tmp_1", "f.tmp12", "g.tmpx_1", ".tmp5_5"})
    Touch(dir / lookAlike, 120);
  ASSERT_TRUE(Files::MakeFolders(dir / "h.tmp9_9"));

  // A live writer holds its temporary locked, however old it looks.
  const auto held = dir / "i.json.tmp1_2";
  Touch(held, 120);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    int fd = open(held.c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    // The child must drop its copy of the write end, or its own read below would never see end of
    // file and it would never exit.
    close(release[1]);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c;
  // Blocks until the child has reported, so the sweep cannot run before the lock is requested and
  // the byte sent.
  ASSERT_EQ(read(ready[0], &c, 1), 1);

  engine::Console::SetStderrEnabled(false);
  // The three are a.json (own process, no such write running), b.json (process gone) and d.json
  // (too old). The folder h.tmp9_9 stays although its name fits.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.path()), 3u);
  engine::Console::SetStderrEnabled(true);
  EXPECT_EQ(Files::List(dir.path()),
            (std::vector<std::string>{".tmp5_5", "c.json.tmp1_0", "e.tmp_1", "f.tmp12", "g.tmpx_1",
                                      "h.tmp9_9", "i.json.tmp1_2", "notes.tmp"}));
  // This closes the last write end, so the child's read returns and it exits, which lets the wait
  // finish and frees the lock.
  close(release[1]);
  waitpid(writer, nullptr, 0);
  for (int fd : {ready[0], ready[1], release[0]}) close(fd);
}

TEST(Files, FoldersAreSetAtStart) {
  Files::SetDataFolder("/tmp/a-data");
  Files::SetPackagedFolder("/tmp/a-packaged");
  EXPECT_EQ(Files::DataFolder(), "/tmp/a-data");
  EXPECT_EQ(Files::PackagedFolder(), "/tmp/a-packaged");
}

TEST(Files, SafeJoinRefusesEveryWayOut) {
  const std::filesystem::path base = "/data";
  struct Case {
    // A std::string rather than a C string, so that one case can carry a zero byte.
    std::string relative;
    const char* expected;  // null: refused
  };
  // Only a whole ".." component is refused, so "..a/b.." passes. "a/.." is refused although it
  // would stay inside the base, as are ".", empty components, backslashes, a drive prefix and
  // control characters.
  const Case cases[] = {
      {"LevelCacheData/Find_1.json", "/data/LevelCacheData/Find_1.json"},
      {"a", "/data/a"},
      {"a b/ü.json", "/data/a b/ü.json"},
      {"..a/b..", "/data/..a/b.."},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"..", nullptr},
      {"../x", nullptr},
      {"a/../../x", nullptr},
      {"a/..", nullptr},
      {"./a", nullptr},
      {"a/./b", nullptr},
      {"a//b", nullptr},
      {"a/", nullptr},
      {"a\\..\\b", nullptr},
      {"C:x", nullptr},
      {std::string("a\0b", 3), nullptr},
      {"a\nb", nullptr},
      {"a\x7f", nullptr},
  };
  for (const auto& c : cases) {
    auto joined = Files::SafeJoin(base, c.relative);
    if (c.expected) {
      ASSERT_TRUE(joined) << c.relative;
      EXPECT_EQ(joined->string(), c.expected);
    } else {
      EXPECT_FALSE(joined) << c.relative;
    }
  }
  EXPECT_TRUE(Files::IsPlainFileName("Find_1.json"));
  EXPECT_FALSE(Files::IsPlainFileName("a/b"));
  EXPECT_FALSE(Files::IsPlainFileName(".."));
  EXPECT_FALSE(Files::IsPlainFileName(""));
}

}  // namespace
