#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// MD5 and SHA-1 digests as lower-case hexadecimal text, two digits per byte.
class Hash {
 public:
  static std::string Md5(std::span<const uint8_t> bytes);
  static std::string Md5(std::string_view text);
  static std::string Sha1(std::span<const uint8_t> bytes);
  static std::string Sha1(std::string_view text);

  // Digests of a file, read in pieces while others may still read or write it.
  // On failure the result is empty and *error (when given) says why.
  static std::string Md5File(const std::string& path, std::string* error = nullptr);
  static std::string Sha1File(const std::string& path, std::string* error = nullptr);

  static std::string ToHex(std::span<const uint8_t> bytes);
};

}  // namespace engine
