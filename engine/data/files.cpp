#include "engine/data/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Folders {
  std::optional<fs::path> data;
  std::optional<fs::path> packaged;
};

Folders& State() {
  static Folders folders;
  return folders;
}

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

std::string ErrnoText() { return std::strerror(errno); }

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
  while (true) {
    if (done == out.size()) {
      // The file may have grown since fstat; read on in chunks up to the limit.
      if (out.size() >= maxBytes) {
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
  out.resize(done);
  return out;
}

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

bool PlainSegment(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == ':' || c == '/') return false;
  }
  return true;
}

}  // namespace

fs::path Files::DataFolder() {
  auto& s = State();
  if (!s.data) s.data = DefaultDataFolder();
  return *s.data;
}

fs::path Files::PackagedFolder() {
  auto& s = State();
  if (!s.packaged) s.packaged = DefaultPackagedFolder();
  return *s.packaged;
}

void Files::SetDataFolder(const fs::path& folder) { State().data = folder; }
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

bool Files::WriteAtomic(const fs::path& path, std::string_view data) {
  static std::atomic<uint64_t> counter{0};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Console::Error("cannot write " + path.string() + ": " + ErrnoText());
    return false;
  }
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  std::string why = ok ? "" : ErrnoText();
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
    Console::Error("cannot write " + path.string() + ": " + why);
    return false;
  }
  // The rename itself is durable only once the folder is synced.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !ec && !fs::exists(path, ec);
}

bool Files::MakeFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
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

std::optional<fs::path> Files::SafeJoin(const fs::path& base, std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  fs::path out = base;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    std::string_view segment = relative.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!PlainSegment(segment)) return std::nullopt;
    out /= std::string(segment);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

bool Files::IsPlainFileName(std::string_view name) { return PlainSegment(name); }

}  // namespace engine
