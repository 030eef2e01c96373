#pragma once

// The persistent key-value store: 32-bit integers, floats and texts under text keys.
//
// Values live in memory and a set is visible at once. Changes are committed to an SQLite file
// (WAL mode) in one transaction at the end of a frame (CommitPending, called by the frame loop)
// and on Flush, which also checkpoints and syncs to disk. A killed process therefore loses at
// most the changes of its current frame, and SQLite's journal never lets a crash corrupt the
// file. A file that cannot be opened or read as a store is set aside (renamed *.corrupt) with a
// console error, and the store starts empty.
//
// A read of a kind other than the stored one gives the caller's default. Every float value,
// NaN and the infinities included, reads back as it was set.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class KeyValueStore {
 public:
  enum class Kind : int32_t { None = 0, Int = 1, Float = 2, Text = 3 };

  // The store of the game, opened on first use as "store.sqlite3" in Files::DataFolder() and
  // committed at the end of every frame. CloseShared commits and closes it (quit, or a test
  // that moves the data folder); the next Shared() opens it again.
  static KeyValueStore& Shared();
  static void CloseShared();

  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();  // commits what is pending
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Reads
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, const std::string& defaultValue) const;
  bool HasKey(std::string_view key) const;
  Kind KindOf(std::string_view key) const;
  size_t Count() const { return values_.size(); }

  // Changes, visible at once, committed at the next CommitPending or Flush
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Durability
  // One transaction with every change since the last commit; nothing when there is none.
  void CommitPending();
  // Commits, then checkpoints the journal into the file and syncs it.
  void Flush();
  bool HasPending() const { return clearAll_ || !pending_.empty(); }
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

  bool Open();
  void Load();
  void SetAside(const std::string& why);
  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  bool Exec(const char* sql);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Map values_;
  // Keys changed since the last commit: a value to write, or nothing to delete.
  std::unordered_map<std::string, std::optional<Value>, Hash, std::equal_to<>> pending_;
  bool clearAll_ = false;
  bool commitFailing_ = false;
};

}  // namespace engine
