#include "foundation/data_reader.h"

#include <filesystem>
#include <fstream>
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
