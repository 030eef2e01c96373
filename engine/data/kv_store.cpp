/*
 * Keeps the whole store in memory and mirrors changes to an SQLite table. The constructor opens
 * the file and loads the rows into values_; from then on reads touch only that map. Each change
 * goes to values_ and is also queued in pending_, or in clearAll_ for a full wipe, until
 * CommitPending writes the queue in one transaction. Without a database handle the same calls keep
 * working on memory alone, and the queue is never written.
 */
#include "engine/data/kv_store.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Handed out by reference so that Shared can fill the slot, CloseShared can empty it and the
// end-of-frame hook can see which is the case.
std::unique_ptr<KeyValueStore>& SharedSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// Owns one prepared statement. A failed prepare leaves stmt_ null, which the bool test reports and
// sqlite3_finalize accepts. Copying is deleted because two owners would finalize the same handle
// twice.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The length is passed, so the view needs no terminator. Callers pass std::string contents, whose
// data() is non-null even when empty; SQLite would bind a null pointer as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// SQLite stores a NaN as NULL, which would lose the key; its bits go in as a blob instead.
void BindFloatBits(sqlite3_stmt* stmt, int index, float value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so this local may go out of
  // scope before the step.
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  sqlite3_bind_blob(stmt, index, &bits, 4, SQLITE_TRANSIENT);
}

}  // namespace

KeyValueStore& KeyValueStore::Shared() {
  auto& slot = SharedSlot();
  if (!slot) {
    // Outlives the store: a Shared() after CloseShared opens a new store but must not register a
    // second hook. While the slot is empty the hook does nothing.
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      Runtime::Get().AddSystem(Phase::EndOfFrame, [] {
        if (auto& s = SharedSlot()) s->CommitPending();
      });
    }
    slot = std::make_unique<KeyValueStore>(Files::DataFolder() / "store.sqlite3");
  }
  return *slot;
}

void KeyValueStore::CloseShared() { SharedSlot().reset(); }

// Two attempts: if the first open fails, the file is moved away and a fresh one is tried. If that
// fails too, db_ stays null.
KeyValueStore::KeyValueStore(const fs::path& file) : file_(file) {
  if (!Open()) {
    SetAside("cannot open");
    if (!Open()) Console::Error("key-value store " + file_.string() + " runs in memory only");
  }
  if (db_) Load();
}

KeyValueStore::~KeyValueStore() {
  CommitPending();
  if (db_) sqlite3_close_v2(db_);
}

bool KeyValueStore::Exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns true with db_ usable, or false with db_ null; the other methods rely on that pairing.
bool KeyValueStore::Open() {
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  // Waits up to 1000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 1000);
  // WAL with NORMAL sync: a commit survives a killed process; Flush syncs it for power loss.
  bool ok =
      Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
      Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  // Opening reads the file lazily, so one that is not a database first shows up in the statements
  // above.
  if (!ok) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  return ok;
}

// The handle is closed before the files move, and db_ is null afterwards, so the caller has to
// call Open again.
void KeyValueStore::SetAside(const std::string& why) {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  std::error_code ec;
  fs::path aside = file_;
  aside += ".corrupt";
  fs::rename(file_, aside, ec);
  // A leftover journal beside the old name must not be paired with the new database created there.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    fs::remove(side, ec);
  }
  Console::Error("key-value store " + file_.string() + " " + why + "; set aside, starting empty");
}

void KeyValueStore::Load() {
  values_.clear();
  bool ok = false;
  {
    Statement select(db_, "SELECT key, value FROM kv");
    if (select) {
      int rc;
      while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_type(s, 1)) {
          case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            // Checked before narrowing: 3000000000 does not fit 32 bits, so the row is skipped and
            // its key reads as missing.
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max())
              values_.emplace(std::move(key), static_cast<int32_t>(v));
            break;
          }
          case SQLITE_FLOAT: {
            double v = sqlite3_column_double(s, 1);
            // Infinities pass, while a finite double such as 1e300 is skipped because it has no
            // float counterpart.
            if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max())
              values_.emplace(std::move(key), static_cast<float>(v));
            break;
          }
          case SQLITE_TEXT:
            values_.emplace(std::move(key),
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                        static_cast<size_t>(sqlite3_column_bytes(s, 1))));
            break;
          case SQLITE_BLOB:
            // A float SQLite cannot hold as a number (NaN), kept as its four bytes.
            if (sqlite3_column_bytes(s, 1) == 4) {
              uint32_t bits = 0;
              std::memcpy(&bits, sqlite3_column_blob(s, 1), 4);
              values_.emplace(std::move(key), std::bit_cast<float>(bits));
            }
            break;
          default:
            break;  // not a kind this store writes
        }
      }
      // The loop also ends on a read error; only SQLITE_DONE proves that every row was seen.
      ok = rc == SQLITE_DONE;
    }
  }
  if (!ok) {
    // The message is built before SetAside runs, while db_ is still open. Rows read before the
    // error are then dropped, so memory matches the new empty file.
    SetAside(std::string("cannot be read (") + sqlite3_errmsg(db_) + ")");
    values_.clear();
    if (!Open()) Console::Error("key-value store " + file_.string() + " runs in memory only");
  }
}

// The pointer stays good until that key is erased or the map is cleared; inserting other keys does
// not move it.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& defaultValue) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

KeyValueStore::Kind KeyValueStore::KindOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return Kind::None;
  if (std::holds_alternative<int32_t>(*v)) return Kind::Int;
  if (std::holds_alternative<float>(*v)) return Kind::Float;
  return Kind::Text;
}

// Updates both maps, copying into values_ first because the value is then moved into pending_.
// Setting a key to 1 and then 2 in one frame leaves a single pending entry, 2.
void KeyValueStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  auto p = pending_.find(key);
  if (p == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    p->second = std::move(value);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// An empty optional in pending_ marks a deletion and replaces a value queued earlier. A key absent
// from values_ queues nothing.
void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  auto p = pending_.find(key);
  if (p == pending_.end())
    pending_.emplace(std::string(key), std::nullopt);
  else
    p->second.reset();
}

// Earlier queued changes are moot once the table is emptied. Keys set after this call are queued
// anew and survive, since the commit clears the table first.
void KeyValueStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

void KeyValueStore::CommitPending() {
  if (!HasPending() || !db_) return;
  // IMMEDIATE takes the write lock up front, so contention shows here, before any row is touched
  // and with nothing to roll back.
  if (!Exec("BEGIN IMMEDIATE")) {
    if (!commitFailing_)
      Console::Error(std::string("key-value store commit failed: ") + sqlite3_errmsg(db_));
    commitFailing_ = true;
    return;
  }
  bool ok = true;
  if (clearAll_) ok = Exec("DELETE FROM kv");
  {
    Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
    ok = ok && upsert && remove;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      sqlite3_stmt* s;
      if (!it->second) {
        s = remove.get();
        BindText(s, 1, it->first);
      } else {
        s = upsert.get();
        BindText(s, 1, it->first);
        const Value& v = *it->second;
        // NaN is tested before the plain float case. Other floats widen to double exactly, so
        // narrowing them on load restores the same value.
        if (auto i = std::get_if<int32_t>(&v))
          sqlite3_bind_int64(s, 2, *i);
        else if (auto f = std::get_if<float>(&v); f && std::isnan(*f))
          BindFloatBits(s, 2, *f);
        else if (f)
          sqlite3_bind_double(s, 2, *f);
        else
          BindText(s, 2, std::get<std::string>(v));
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
      // A statement must be reset before it can be bound again for the next key.
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
  if (ok && Exec("COMMIT")) {
    pending_.clear();
    clearAll_ = false;
    commitFailing_ = false;
    return;
  }
  // Keep the changes pending; the next frame tries again. Logged once per run of failures.
  if (!commitFailing_)
    Console::Error(std::string("key-value store commit failed: ") + sqlite3_errmsg(db_));
  commitFailing_ = true;
  // Ends the open transaction, without which the next BEGIN would fail. It follows the logging
  // because sqlite3_errmsg describes the latest call.
  Exec("ROLLBACK");
}

void KeyValueStore::Flush() {
  CommitPending();
  // Runs even when nothing was pending, so commits from earlier frames reach the disk too.
  if (db_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr) != SQLITE_OK)
    Console::Error(std::string("key-value store flush failed: ") + sqlite3_errmsg(db_));
}

}  // namespace engine
