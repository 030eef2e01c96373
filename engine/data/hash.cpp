/*
 * Computes MD5 and SHA-1 through OpenSSL's EVP interface and returns them as hex text. The public
 * overloads only pick the algorithm and forward to one of two helpers: one hashes a span with a
 * single update, the other feeds a file through in pieces. Both must run init, update and final in
 * that order, and both end in ToHex. Each call makes its own context, so calls share no state.
 */
#include "engine/data/hash.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine {
namespace {

using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// An empty string means failure. It cannot be mistaken for a digest, since even empty input hashes
// to 32 digits for MD5 or 40 for SHA-1.
std::string Digest(const EVP_MD* md, std::span<const uint8_t> bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), out, &length) != 1) {
    return {};
  }
  return Hash::ToHex({out, length});
}

std::string DigestFile(const EVP_MD* md, const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return std::string();
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::string("cannot open file: ") + std::strerror(errno));
  ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1) {
    return fail("digest unavailable");
  }
  std::vector<char> buffer(64 * 1024);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    // The last read usually comes up short and sets the fail bit, so the count, not the stream
    // state, tells what to hash: 150000 bytes arrive as 65536, 65536 and 18928.
    if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1) {
      return fail("digest failed");
    }
  }
  // The loop also ends at a normal end of file, which sets eof and fail; only the bad bit marks a
  // real read error.
  if (in.bad()) return fail("read failed");
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), out, &length) != 1) return fail("digest failed");
  return Hash::ToHex({out, length});
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string Hash::Md5(std::span<const uint8_t> bytes) { return Digest(EVP_md5(), bytes); }
std::string Hash::Md5(std::string_view text) { return Md5(AsBytes(text)); }
std::string Hash::Sha1(std::span<const uint8_t> bytes) { return Digest(EVP_sha1(), bytes); }
std::string Hash::Sha1(std::string_view text) { return Sha1(AsBytes(text)); }

std::string Hash::Md5File(const std::string& path, std::string* error) {
  return DigestFile(EVP_md5(), path, error);
}
std::string Hash::Sha1File(const std::string& path, std::string* error) {
  return DigestFile(EVP_sha1(), path, error);
}

// The high half of each byte comes first, so 0x0A gives "0a".
std::string Hash::ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace engine
