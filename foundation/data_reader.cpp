#include "foundation/data_reader.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "engine/core/resettable.h"
#include "engine/data/files.h"

namespace game {
namespace {

struct Loaders {
  DataReader::TextLoader bundle;
  DataReader::TextLoader builtin;
};

Loaders& State() {
  static engine::Resettable<Loaders> loaders;
  return *loaders;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

}  // namespace

namespace data_reader_detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;  // the heap, where the sanitizer watches every use
#else
constexpr bool kMapLargeBlocks = true;
#endif
constexpr size_t kLargePage = 2u << 20;
constexpr size_t kKeptBytes = 256u << 20;

size_t MappedSize(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

// Blocks whose rows were freed, kept for the next large read as the heap keeps freed memory:
// touching fresh memory is most of what a first read costs.
struct KeptBlocks {
  std::vector<std::pair<void*, size_t>> blocks;  // address, mapped size
  size_t bytes = 0;
};
KeptBlocks& Kept() {
  static auto* kept = new KeptBlocks();  // rows may be freed by other statics at exit
  return *kept;
}

}  // namespace

void* AllocateRowBlock(size_t bytes) {
  if (!kMapLargeBlocks || bytes < kLargePage) return ::operator new(bytes);
  const size_t size = MappedSize(bytes);
  auto& kept = Kept();
  for (size_t i = kept.blocks.size(); i-- > 0;)
    if (kept.blocks[i].second == size) {
      void* p = kept.blocks[i].first;
      kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      kept.bytes -= size;
      return p;
    }
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Made present in one go: far cheaper than a fault per page as the rows fill it. Where the
  // system cannot, pages come as touched. No large pages: they come from memory that has been
  // free longest, which a virtual machine's host may have taken back, and then each costs more
  // than small pages from recently freed memory (a first read took about 1.4 times as long).
#if defined(MADV_POPULATE_WRITE)
  ::madvise(p, size, MADV_POPULATE_WRITE);
#endif
  return p;
}

const char* RowTexts::Copy(std::string_view cell) {
  // Kept in chunks that never move: rows view them.
  constexpr size_t kChunk = 64u << 10;
  const size_t need = cell.size() + 1;
  if (need > left_) {
    const size_t size = std::max(kChunk, need);
    chunks_.emplace_back(new char[size]);
    free_ = chunks_.back().get();
    left_ = size;
  }
  char* at = free_;
  std::memcpy(at, cell.data(), cell.size());
  at[cell.size()] = '\0';
  free_ += need;
  left_ -= need;
  return at;
}

void FreeRowBlock(void* block, size_t bytes) {
  if (!kMapLargeBlocks || bytes < kLargePage) {
    ::operator delete(block);
    return;
  }
  const size_t size = MappedSize(bytes);
  auto& kept = Kept();
  if (kept.bytes + size <= kKeptBytes) {
    kept.blocks.emplace_back(block, size);
    kept.bytes += size;
    return;
  }
  ::munmap(block, size);
}

}  // namespace data_reader_detail

void DataReader::SetBundleTableLoader(TextLoader loader) { State().bundle = std::move(loader); }

void DataReader::SetBuiltinLoader(TextLoader loader) { State().builtin = std::move(loader); }

std::optional<std::string> DataReader::DefaultBuiltinText(const std::string& path) {
  // Names come from code ("Data/" + a table name); anything that could leave the folders is
  // refused all the same.
  namespace fs = std::filesystem;
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
      path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
    return std::nullopt;
  }
  // The packaged folder in force (a --packaged folder replaces the build's); the source
  // tree's tables only back up the build's own packaged folder.
  const fs::path packaged = engine::Files::PackagedFolder();
  std::vector<fs::path> roots{packaged / "Resources", packaged};
#if defined(SPYGLASS_PACKAGED_DIR) && defined(SPYGLASS_SOURCE_DIR)
  if (packaged == fs::path(SPYGLASS_PACKAGED_DIR))
    roots.emplace_back(fs::path(SPYGLASS_SOURCE_DIR) / "assets");
#endif
  for (const auto& root : roots) {
    for (const char* ext : {".csv", ".txt", ""}) {
      if (auto text = ReadWholeFile(root / (path + ext))) return text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> DataReader::GetTableText(const std::string& fileName) {
  auto& s = State();
  auto builtin = [&](const std::string& path) -> std::optional<std::string> {
    return s.builtin ? s.builtin(path) : DefaultBuiltinText(path);
  };
  if (fileName == "LocalizationBase") {
    auto text = builtin(fileName);
    if (!text) engine::Console::Warning("not found file :" + fileName);
    return text;
  }
  if (s.bundle) {
    if (auto text = s.bundle(fileName)) return text;
  }
  return builtin("Data/" + fileName);
}

void DataReader::LogConversionError(std::string_view fileName, std::string_view field,
                                    std::string_view cell, std::string_view rowId,
                                    std::string_view error, bool isEnum) {
  std::string line = "error datafile=";
  line.append(fileName).append(" fieldinfo=").append(field).append(" fieldinfoValue=");
  line.append(cell);
  if (isEnum) {
    line.append(":ex:").append(error);
  } else {
    line.append("  ID ").append(rowId).append(":ex:").append(error);
  }
  engine::Console::Info(line);
}

void DataReader::LogDuplicateKey(std::string_view keyName, const std::string& typeName,
                                 size_t position, std::string_view key) {
  std::string names(keyName);
  names.append(" ").append(keyName);
  engine::Console::Info(names);
  engine::Console::Info(typeName);
  engine::Console::Info(std::to_string(position));
  engine::Console::Error(std::string(key));
}

}  // namespace game
