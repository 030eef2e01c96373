// Saved records: one rule for absent, "null" and unreadable text, and for stored day ends.

#include "foundation/saved_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/date_time.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

// The smallest record that can be saved: Fields ties the member to the name "Count" in the stored
// text.
struct Note {
  int32_t Count = 0;
  template <class V>
  void Fields(V& v) {
    v("Count", Count);
  }
};

class SavedRecordTest : public testing_support::StoreTest {};

TEST_F(SavedRecordTest, StoredTextIsReadKeptOrDroppedByOneRule) {
  struct Case {
    const char* text;  // nullptr: no key
    bool read;
    bool keyKept;
    bool logged;
  };
  // Absent, empty and "null" all mean no record, without a log line, and an existing key stays.
  // Text that is cut short or holds the wrong type is logged and its key removed, so the next load
  // finds nothing.
  for (const Case& c : {Case{nullptr, false, false, false}, Case{"", false, true, false},
                        Case{"null", false, true, false}, Case{"{\"Count\":3}", true, true, false},
                        Case{"{\"Count\":", false, false, true},
                        Case{"{\"Count\":\"three\"}", false, false, true}}) {
    SCOPED_TRACE(c.text ? c.text : "(no key)");
    // The console and the key would otherwise carry over from the row before and spoil its checks.
    console->Clear();
    prefs().RemoveKey("Note");
    if (c.text) prefs().SetValueString("Note", c.text, true);
    auto note = SavedRecord::Load<Note>("Note", "Note");
    EXPECT_EQ(note.has_value(), c.read);
    if (note) {
      EXPECT_EQ(note->Count, 3);
    }
    EXPECT_EQ(prefs().HasKey("Note"), c.keyKept);
    EXPECT_EQ(console->ContainsSubstring("Source: Note"), c.logged);
  }
}

TEST_F(SavedRecordTest, AnUnreadableFileIsLoggedTwiceAndLeftInPlace) {
  const auto path = data / "note.json";
  for (const char* text : {"null", "{\"Count\":"}) {
    SCOPED_TRACE(text);
    console->Clear();
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before it is loaded.
    std::ofstream(path) << text;
    EXPECT_FALSE(SavedRecord::LoadFile<Note>(path, "read note", "Note Read File Error:"));
    const bool broken = std::string(text) != "null";
    EXPECT_EQ(console->ContainsSubstring("Source: read note"), broken);
    EXPECT_EQ(console->ContainsSubstring("Note Read File Error:"), broken);
    // A broken file stays on disk, unlike a broken key, which Load removes.
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(SavedRecord::LoadFile<Note>(data / "none.json", "read note", "E:"));
}

TEST_F(SavedRecordTest, AStoredEndCountsOnlyWhileAhead) {
  // A fixed time takes the place of the clock, so the results do not depend on when the test runs.
  const auto now = *engine::DateTime::ParseStored("10/06/2025 12:00:00");
  EXPECT_TRUE(SavedRecord::EndAhead("11/06/2025 04:00:00", now));
  EXPECT_FALSE(SavedRecord::EndAhead("10/06/2025 12:00:00", now));  // the turn itself
  EXPECT_FALSE(SavedRecord::EndAhead("10/06/2025 04:00:00", now));
  // Text that is no time, like the empty text below, counts as an end that has passed.
  EXPECT_FALSE(SavedRecord::EndAhead("soon", now));
  EXPECT_FALSE(SavedRecord::EndAhead("", now));
}

}  // namespace
}  // namespace game
