#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class FileUtil {
 public:
  // Creates the folder (the path up to its last "/") when missing and replaces the file
  // through a temporary file and a rename, so a crash never leaves a torn file. False (with
  // a console error) on failure.
  static bool SaveFile(const std::string& savepath, const std::vector<uint8_t>& fileData);
  static bool SaveFile(const std::string& savepath, const std::string& text);
};

}  // namespace game
