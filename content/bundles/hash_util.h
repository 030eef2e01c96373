#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace game {

// Digests as lower-case hexadecimal text, two digits per byte.
class HashUtil {
 public:
  static std::string Get(const std::string& s);  // SHA-1 of the UTF-8 bytes
  static std::string Get(const std::vector<uint8_t>& data);
  static std::string Get(std::istream& fs);  // SHA-1 of what is left in the stream
  // Empty text for no array.
  static std::string ToHexString(const std::vector<uint8_t>* bytes);
  // MD5 of a file; empty text (and a log line) on any failure.
  static std::string GetFileMD5(const std::string& filePath);
};

}  // namespace game
