#include "engine/data/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/core/console.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Files;

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  testing_support::TempFolder dir;
  auto file = dir / "save.json";
  ASSERT_TRUE(Files::WriteAtomic(file, "first"));
  ASSERT_TRUE(Files::WriteAtomic(file, std::string("sec\0ond", 7)));
  EXPECT_EQ(Files::ReadText(file), std::string("sec\0ond", 7));
  auto bytes = Files::ReadBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 7u);
  EXPECT_EQ(Files::List(dir.path()), std::vector<std::string>{"save.json"});
  ASSERT_TRUE(Files::WriteAtomic(file, ""));
  EXPECT_EQ(Files::ReadText(file), "");
}

TEST(Files, FailuresReportFalseOrNothing) {
  testing_support::TempFolder dir;
  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing" / "x", "data"));  // folder must exist
  EXPECT_EQ(console.Lines(engine::LogChannel::Error).size(), 1u);
  engine::Console::SetStderrEnabled(true);

  EXPECT_FALSE(Files::ReadText(dir / "nope"));
  EXPECT_FALSE(Files::ReadText(dir.path()));  // a folder is not a file
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(100, 'a')));
  EXPECT_FALSE(Files::ReadText(dir / "big", 99));
  EXPECT_TRUE(Files::ReadText(dir / "big", 100));
  EXPECT_TRUE(Files::List(dir / "nope").empty());
}

TEST(Files, FoldersExistAndDelete) {
  testing_support::TempFolder dir;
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

TEST(Files, FoldersAreSetAtStart) {
  Files::SetDataFolder("/tmp/a-data");
  Files::SetPackagedFolder("/tmp/a-packaged");
  EXPECT_EQ(Files::DataFolder(), "/tmp/a-data");
  EXPECT_EQ(Files::PackagedFolder(), "/tmp/a-packaged");
}

TEST(Files, SafeJoinRefusesEveryWayOut) {
  const std::filesystem::path base = "/data";
  struct Case {
    std::string relative;
    const char* expected;  // null: refused
  };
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
