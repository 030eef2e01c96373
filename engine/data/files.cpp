/*
 * Reads and replaces whole files, finds the two base folders and builds checked paths, using POSIX
 * descriptors for contents and error-code filesystem calls for folders. A write goes through a
 * temporary whose name carries the process id and a number. That number stays in a mutex-guarded
 * set from before the file is created until the write has ended. Sweeps parse those names and use
 * the set, the process table, a file lock and the file's age to tell a live write from an
 * abandoned one. The folder settings are a lazily filled singleton, and the first use of a data
 * folder starts a sweep of its whole tree.
 */
#include "engine/data/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty optional means not resolved yet: the getters fill it on first use, so the environment
// and the working directory are read then and the answer is kept.
struct Folders {
  std::optional<fs::path> data;
  std::optional<fs::path> packaged;
  bool dataSwept = false;
};

Folders& State() {
  static Folders folders;
  return folders;
}

// Values that do not start with '/' are skipped, because a relative one would follow the working
// directory. HOME=/home/a gives /home/a/.local/share/spyglass. The folder is only named here, not
// created.
fs::path DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "spyglass";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".local" / "share" / "spyglass";
  return fs::current_path() / "spyglass-data";
}

fs::path DefaultPackagedFolder() {
#ifdef SPYGLASS_PACKAGED_DIR
  return fs::path(SPYGLASS_PACKAGED_DIR);
#else
  return fs::current_path() / "packaged";
#endif
}

// Call this before anything else can change errno; WriteAtomic takes the text before it closes or
// unlinks.
std::string ErrnoText() { return std::strerror(errno); }

// The type and size are checked on the open descriptor rather than the path, so they describe the
// file that is read even if the path is replaced meanwhile.
template <class Out>
std::optional<Out> ReadWhole(const fs::path& path, uint64_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  Out out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // For a 10-byte file the first read fills the buffer, the buffer then grows to 65546, the next
  // read returns 0 and the result is cut back to 10. An empty file takes the same route from size
  // 0.
  while (true) {
    if (done == out.size()) {
      // The file may have grown since fstat; read on in chunks up to the limit.
      if (out.size() >= maxBytes) {
        // At the limit the buffer may not grow, so one spare byte tells a file that ends exactly
        // here from a longer one, which is refused.
        char probe;
        ssize_t n = ::read(fd, &probe, 1);
        if (n == 0) break;
        ::close(fd);
        return std::nullopt;
      }
      out.resize(std::min<uint64_t>(maxBytes, out.size() + 65536));
    }
    ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the unused part of the last growth, or the part that was not there because the file
  // shrank after fstat.
  out.resize(done);
  return out;
}

// write may take only part of the data, so it resumes at the first unwritten byte. Empty data
// succeeds without a call. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Temporaries of atomic writes: "<name>.tmp<pid>_<n>". The writer holds a lock on its own for
// as long as it writes; those a killed write left behind are removed the first time their
// folder is written in a run, and under the data folder when it is first used.
struct Temporaries {
  // Guards both sets below.
  std::mutex mutex;
  std::set<uint64_t> writing;  // numbers of this process's, between creation and rename
  std::set<std::string> sweptFolders;
};

Temporaries& Temps() {
  static Temporaries temps;
  return temps;
}

struct TemporaryName {
  pid_t owner = 0;
  uint64_t number = 0;
};

// The writer's process id and number when `name` is a temporary of an atomic write.
std::optional<TemporaryName> ParseTemporary(const std::string& name) {
  // The last ".tmp" counts, so "a.tmp.json.tmp812_3" gives owner 812 and number 3. A name that
  // starts with its only ".tmp" has no target name and is not taken for a temporary.
  const size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return std::nullopt;
  const std::string_view tail = std::string_view(name).substr(at + 4);
  const size_t underscore = tail.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  TemporaryName out;
  // The number must fill the whole text: an empty part, "12x" or an overflowing value fails. An
  // owner of zero or less is refused below, since kill would treat it as a process group.
  auto whole = [](std::string_view text, auto* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
  };
  if (!whole(tail.substr(0, underscore), &out.owner) ||
      !whole(tail.substr(underscore + 1), &out.number) || out.owner <= 0)
    return std::nullopt;
  return out;
}

// Left by a write that will never finish: its process is gone, or it is this process's but
// not being written, or nobody has held it for a minute (the id now names another process).
bool IsStale(const fs::path& path, const TemporaryName& temp) {
  // The set alone decides for this process, with no lock or age test, because a number is
  // registered before its file exists.
  if (temp.owner == ::getpid()) {
    std::lock_guard lock(Temps().mutex);
    return Temps().writing.count(temp.number) == 0;
  }
  // Signal 0 delivers nothing and only asks whether the process exists. Any error other than ESRCH
  // leaves the question to the lock test.
  if (::kill(temp.owner, 0) != 0 && errno == ESRCH) return true;
  // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting if the name
  // belongs to a pipe.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  bool stale = false;
  struct stat st {};
  // A refused lock means a writer still holds the file. The age test covers the moment between a
  // writer's open and its flock, when a new file is there but unlocked.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::time(nullptr) - st.st_mtime > 60;
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return stale;
}

// True the first time this run writes in `folder`.
bool FirstWriteIn(const fs::path& folder) {
  std::error_code ec;
  // Normalising makes "saves" and "./saves" one key. The insert below both asks and records, so a
  // second call for the folder gives false.
  fs::path key = fs::absolute(folder, ec).lexically_normal();
  std::lock_guard lock(Temps().mutex);
  return Temps().sweptFolders.insert(ec ? folder.string() : key.string()).second;
}

// One folder, not those below it.
size_t SweepFolder(const fs::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto temp = ParseTemporary(name);
    // Kept apart from ec, so a failed type query on one entry does not end the walk.
    std::error_code typeEc;
    if (!temp || it->is_symlink(typeEc) || !it->is_regular_file(typeEc)) continue;
    if (IsStale(it->path(), *temp) && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool PlainSegment(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would compare as negative and be refused as
    // a control character.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == ':' || c == '/') return false;
  }
  return true;
}

}  // namespace

fs::path Files::DataFolder() {
  auto& s = State();
  if (!s.data) s.data = DefaultDataFolder();
  if (!s.dataSwept) {
    // Set before the sweep, so a nested call would not start another one.
    s.dataSwept = true;
    RemoveStaleTemporaries(*s.data);
  }
  return *s.data;
}

fs::path Files::PackagedFolder() {
  auto& s = State();
  if (!s.packaged) s.packaged = DefaultPackagedFolder();
  return *s.packaged;
}

// Clearing the flag gives the new folder its own sweep at the next DataFolder call.
void Files::SetDataFolder(const fs::path& folder) {
  State().data = folder;
  State().dataSwept = false;
}
void Files::SetPackagedFolder(const fs::path& folder) { State().packaged = folder; }

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const fs::path& path, uint64_t maxBytes) {
  return ReadWhole<std::string>(path, maxBytes);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path, uint64_t maxBytes) {
  return ReadWhole<std::vector<uint8_t>>(path, maxBytes);
}

// The order matters: register the number, create and lock the temporary, write, sync, close,
// rename, sync the folder. Numbers differ within the process and ids between running processes, so
// simultaneous writes to one target use separate temporaries and the last rename wins.
bool Files::WriteAtomic(const fs::path& path, std::string_view data) {
  static std::atomic<uint64_t> counter{0};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const uint64_t number = counter++;
  // The temporary sits beside the target because rename cannot cross file systems.
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(number);
  {
    // Must come before the open, or a sweep on another thread could take the new file for an
    // abandoned one.
    std::lock_guard lock(Temps().mutex);
    Temps().writing.insert(number);
  }
  if (FirstWriteIn(folder)) SweepFolder(folder);
  // Every return from here on goes through this, so the number is released on success and failure
  // alike.
  auto done = [&](bool ok, const std::string& why) {
    {
      std::lock_guard lock(Temps().mutex);
      Temps().writing.erase(number);
    }
    if (!ok) Console::Error("cannot write " + path.string() + ": " + why);
    return ok;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return done(false, ErrnoText());
  ::flock(fd, LOCK_EX);  // other processes' sweeps leave it alone while it is written
  // The contents must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  std::string why = ok ? "" : ErrnoText();
  // close can report a delayed write error. An earlier error is kept, as it is the cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return done(false, why);
  }
  // The rename itself is durable only once the folder is synced.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return done(true, "");
}

size_t Files::RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  // The recursive walk below yields only what is inside the folder, so the folder itself is swept
  // first.
  size_t removed = SweepFolder(folder);
  // Symbolic links are not followed, so the walk stays inside the folder.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) removed += SweepFolder(it->path());
  }
  if (removed > 0)
    Console::Warning("removed " + std::to_string(removed) + " unfinished writes under " +
                     folder.string());
  return removed;
}

bool Files::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // remove also returns false for a file that was never there, so the error code and a last look
  // decide instead.
  return !ec && !fs::exists(path, ec);
}

bool Files::MakeFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false when the folder already exists, so the result is judged by
  // what is there now.
  return fs::is_directory(folder, ec);
}

std::vector<std::string> Files::List(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each piece between slashes is checked before it is joined. "a/b" passes as "a" and "b", while
// "/a" and "a/" each produce an empty piece and are refused.
std::optional<fs::path> Files::SafeJoin(const fs::path& base, std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  fs::path out = base;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    std::string_view segment = relative.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!PlainSegment(segment)) return std::nullopt;
    // Appending an absolute path would replace the base; a checked piece has no '/', so it can
    // only extend it.
    out /= std::string(segment);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

bool Files::IsPlainFileName(std::string_view name) { return PlainSegment(name); }

}  // namespace engine
