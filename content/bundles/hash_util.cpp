/*
 * Turns text, byte arrays, streams and files into hexadecimal digests through the engine's hash
 * functions. In-memory and stream input gets SHA-1, files get MD5.
 */
#include "content/bundles/hash_util.h"

#include <iterator>

#include "engine/core/console.h"
#include "engine/data/hash.h"

namespace game {

std::string HashUtil::Get(const std::string& s) { return engine::Hash::Sha1(std::string_view(s)); }

std::string HashUtil::Get(const std::vector<uint8_t>& data) { return engine::Hash::Sha1(data); }

std::string HashUtil::Get(std::istream& fs) {
  // Stream buffer iterators skip no whitespace, so each remaining byte counts; the rest of the
  // stream is held in memory at once.
  std::vector<uint8_t> rest{std::istreambuf_iterator<char>(fs), std::istreambuf_iterator<char>()};
  return engine::Hash::Sha1(rest);
}

std::string HashUtil::ToHexString(const std::vector<uint8_t>* bytes) {
  return bytes == nullptr ? std::string() : engine::Hash::ToHex(*bytes);
}

std::string HashUtil::GetFileMD5(const std::string& filePath) {
  std::string error;
  std::string md5 = engine::Hash::Md5File(filePath, &error);
  if (md5.empty()) engine::Console::Info("read md5 file error : " + filePath + "  e: " + error);
  return md5;
}

}  // namespace game
