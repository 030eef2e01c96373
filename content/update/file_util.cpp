/*
 * Writes whole files; bytes are copied into a string so that both overloads share one path, which
 * makes the parent folder first and stops if that fails.
 */
#include "content/update/file_util.h"

#include <filesystem>

#include "engine/data/files.h"

namespace game {

bool FileUtil::SaveFile(const std::string& savepath, const std::vector<uint8_t>& fileData) {
  return SaveFile(savepath, std::string(fileData.begin(), fileData.end()));
}

bool FileUtil::SaveFile(const std::string& savepath, const std::string& text) {
  const size_t slash = savepath.rfind('/');
  // Neither "a.txt" nor "/a.txt" has a folder to make.
  if (slash != std::string::npos && slash > 0 &&
      !engine::Files::MakeFolders(std::filesystem::path(savepath.substr(0, slash)))) {
    return false;
  }
  return engine::Files::WriteAtomic(savepath, text);
}

}  // namespace game
