/*
 * Exercises a key-value store kept in an SQLite file, from typed reads and writes through commits
 * to what is left after a process is killed. Most tests write through one store, end it by scope
 * or by a signal, then open a second one on the same path, so what they read has come from the
 * file. The kill tests run the writer in a child process, because closing a store commits what is
 * pending and only a sudden death skips that. The last test works on the process-wide shared store
 * and closes it at both ends, so no open instance carries over.
 */
#include "engine/data/kv_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::KeyValueStore;
using Kind = engine::KeyValueStore::Kind;
using testing_support::InKilledChild;

// GoogleTest builds a new fixture object for each test, so dir is constructed anew and no test
// relies on a file left by another.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  // The switch is static and outlives the fixture: without the matching call in TearDown, later
  // tests in this process would stay silent.
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  void TearDown() override { engine::Console::SetStderrEnabled(true); }
  std::filesystem::path File() const { return dir / "store.sqlite3"; }

  testing_support::TempFolder dir;
};

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  // Read-only without the create flag: a missing file is an error here, not a new empty database
  // that would pass the check.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // Must follow the copy into result, since the column text dies with the statement, and must
    // precede sqlite3_close, which refuses while a statement is open. A null statement is
    // accepted.
    sqlite3_finalize(s);
  }
  // Runs after a failed open too, because SQLite usually hands back a handle even then.
  sqlite3_close(db);
  return result;
}

TEST_F(KeyValueStoreTest, KindsDefaultsAndChangesAreVisibleAtOnce) {
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("Coin", 5), 5);
  EXPECT_FALSE(store.HasKey("Coin"));  // a read stores nothing
  // The smallest int32, written as a subtraction because 2147483648 doesn't fit an int before the
  // minus sign is applied.
  store.SetInt("Coin", -2147483647 - 1);
  store.SetFloat("Ratio", 21.6f);
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a".
  store.SetString("Name", std::string("a\0b", 3));
  EXPECT_EQ(store.GetInt("Coin", 0), -2147483647 - 1);
  EXPECT_EQ(store.GetFloat("Ratio", 0), 21.6f);
  EXPECT_EQ(store.GetString("Name", ""), std::string("a\0b", 3));
  EXPECT_EQ(store.KindOf("Coin"), Kind::Int);
  EXPECT_EQ(store.KindOf("Ratio"), Kind::Float);
  EXPECT_EQ(store.KindOf("Name"), Kind::Text);
  EXPECT_EQ(store.KindOf("Missing"), Kind::None);

  // Another kind than the stored one reads as the caller's default.
  EXPECT_EQ(store.GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coin", "d"), "d");
  EXPECT_EQ(store.GetInt("Ratio", 3), 3);
  EXPECT_EQ(store.GetInt("Name", 4), 4);

  // A set of another kind replaces the kind.
  store.SetString("Coin", "x");
  EXPECT_EQ(store.KindOf("Coin"), Kind::Text);
  store.DeleteKey("Coin");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("Coin"));
  // Ratio and Name remain; deleting a key that was never there changed nothing.
  EXPECT_EQ(store.Count(), 2u);
  store.DeleteAll();
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_FALSE(store.HasKey("Ratio"));
}

TEST_F(KeyValueStoreTest, CommittedValuesSurviveAKillAndPendingOnesDoNot) {
  // The first commit leaves kept, replaced and deleted in the file; the second carries an
  // overwrite, a removal and a new key. Only "lost" is still pending when the signal comes.
  InKilledChild([&] {
    KeyValueStore store(File());
    store.SetInt("kept", 1);
    store.SetString("replaced", "old");
    store.SetInt("deleted", 3);
    store.CommitPending();
    store.SetString("replaced", "new");
    store.DeleteKey("deleted");
    store.SetFloat("f", 0.5f);
    store.CommitPending();
    store.SetInt("lost", 9);  // never committed
    // SIGKILL can't be caught, so the store's destructor never runs and can't commit "lost".
    raise(SIGKILL);
  });
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("kept", 0), 1);
  EXPECT_EQ(store.GetString("replaced", ""), "new");
  EXPECT_FALSE(store.HasKey("deleted"));
  EXPECT_EQ(store.GetFloat("f", 0), 0.5f);
  EXPECT_FALSE(store.HasKey("lost"));
  EXPECT_EQ(IntegrityCheck(File()), "ok");
}

// Every float reads back bit for bit after a flush and a reopen; SQLite alone would turn a
// NaN into NULL and lose the key.
TEST_F(KeyValueStoreTest, EveryFloatRoundTripsThroughTheFile) {
  const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::quiet_NaN(),
                         std::bit_cast<float>(0x7FA00001u),  // a NaN with a payload
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         21.6f};
  {
    KeyValueStore store(File());
    // The key carries the index of its case, so the loop after the reopen can pair f0 to f9 with
    // their expected values.
    for (size_t i = 0; i < std::size(cases); ++i) store.SetFloat("f" + std::to_string(i), cases[i]);
    store.Flush();
  }
  KeyValueStore store(File());
  ASSERT_EQ(store.Count(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string key = "f" + std::to_string(i);
    EXPECT_EQ(store.KindOf(key), Kind::Float) << key;
    // Compared as bits because a NaN is unequal even to itself, and because -0.0f == 0.0f would
    // hide a lost sign. The default 1.0f is not among the cases, so a missing key can't pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, 1.0f)), std::bit_cast<uint32_t>(cases[i]))
        << key;
  }
  // A NaN replaced by a number is a number again.
  store.SetFloat("f0", 2.5f);
  // This store is still open when the next line opens another on the same file, so the new value
  // has to be written out first.
  store.Flush();
  EXPECT_EQ(KeyValueStore(File()).GetFloat("f0", 0), 2.5f);
}

// The order inside one batch matters: a and b are already in the file, and the clear must apply
// before the later set, or c would vanish with them.
TEST_F(KeyValueStoreTest, DeleteAllThenSetsCommitTogether) {
  {
    KeyValueStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.Flush();
    store.DeleteAll();
    store.SetInt("c", 3);
    // Shows that the clear and the set are still uncommitted, so it is the closing that writes
    // them.
    EXPECT_TRUE(store.HasPending());
  }  // closing commits
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c", 0), 3);
}

// A child writes a burst of frames, flushing now and then and telling the parent each flushed
// index; it is killed in the middle. Every flushed value must be back, the file must be sound,
// and the keys present must be a prefix (a frame is committed whole or not at all).
TEST_F(KeyValueStoreTest, KilledInTheMiddleOfABurstReopensIntact) {
  // Created before the fork so that both processes inherit the two ends.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    KeyValueStore store(File());
    // The bound is far beyond what the child should reach; the parent's signal is meant to end the
    // loop.
    for (int32_t i = 0; i < 5'000'000; ++i) {
      store.SetInt("k" + std::to_string(i), i);
      // Fifty text keys are overwritten in rotation, so the burst mixes replacements with new
      // keys.
      store.SetString("t" + std::to_string(i % 50), std::to_string(i));
      if (i % 10 == 9) store.CommitPending();  // a frame
      // 300 is a multiple of 10, so a flush comes right after a frame's commit: at i = 299 both
      // conditions hold.
      if (i % 300 == 299) {
        store.Flush();
        // Sent only after Flush returns, so an index the parent reads stands for values already
        // flushed. _exit leaves without running destructors or the parent's test code.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
      }
    }
    _exit(0);
  }
  // With its own write end open, the parent would wait forever if the child died early; closed,
  // read returns 0 and the assertion fails.
  close(fds[1]);
  int32_t lastFlushed = -1, got = 0;
  // Notices come as 299, 599 and so on, so the eighth makes lastFlushed 2399, while the child may
  // already be further on.
  for (int notices = 0; notices < 8; ++notices) {
    ASSERT_EQ(read(fds[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
    lastFlushed = got;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  // Tells a child that was killed from one that left through _exit, whose writes would not have
  // been interrupted.
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(IntegrityCheck(File()), "ok");
  KeyValueStore store(File());
  for (int32_t i = 0; i <= lastFlushed; ++i)
    ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << "flushed value " << i << " lost";
  // Counts up to the first missing number. The total then has to be that count plus the 50 text
  // keys, which proves that no later number exists beyond a gap.
  int32_t count = 0;
  while (store.HasKey("k" + std::to_string(count))) ++count;
  EXPECT_EQ(static_cast<size_t>(count) + 50, store.Count());
  EXPECT_EQ(count % 10, 0) << "a frame was committed in part";
  // The newest text value must belong to the same frame as the newest number: with count = 2400,
  // t49 holds "2399".
  EXPECT_EQ(store.GetString("t" + std::to_string((count - 1) % 50), ""), std::to_string(count - 1));
}

TEST_F(KeyValueStoreTest, AFileThatIsNotAStoreIsSetAsideAndTheStoreStartsEmpty) {
  { std::ofstream(File()) << std::string(8192, 'x'); }
  // Has to exist before the store opens the bad file, or the error line would be missed.
  engine::ConsoleCapture console;
  {
    KeyValueStore store(File());
    EXPECT_EQ(store.Count(), 0u);
    store.SetInt("Coin", 4);
  }
  EXPECT_EQ(console.Lines(engine::LogChannel::Error).size(), 1u);
  EXPECT_TRUE(engine::Files::Exists(File().string() + ".corrupt"));
  // Reading the value through another store proves that the replacement file is a working
  // database.
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("Coin", 0), 4);
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheDataFolderAndCommitsAtTheEndOfAFrame) {
  engine::Files::SetDataFolder(dir.path() / "data");
  // Drops an instance that may have been opened under an earlier data folder, so the next Shared()
  // opens in the new one.
  KeyValueStore::CloseShared();
  KeyValueStore::Shared().SetInt("Level", 3);
  EXPECT_EQ(KeyValueStore::Shared().File(), dir.path() / "data" / "store.sqlite3");
  EXPECT_TRUE(KeyValueStore::Shared().HasPending());
  engine::Runtime::Get().Step(1.0f / 60);
  EXPECT_FALSE(KeyValueStore::Shared().HasPending());
  {
    // A second store sees only what is in the file, so this proves the frame's commit got there.
    KeyValueStore reader(KeyValueStore::Shared().File());
    EXPECT_EQ(reader.GetInt("Level", 0), 3);
  }
  KeyValueStore::CloseShared();
  engine::Runtime::Get().Step(1.0f / 60);  // no store open: nothing happens
  // Shared() opens the store again after a close, and the value comes back from the file.
  EXPECT_EQ(KeyValueStore::Shared().GetInt("Level", 0), 3);
  KeyValueStore::CloseShared();
}

}  // namespace
