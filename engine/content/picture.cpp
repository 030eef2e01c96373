#include "engine/content/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/console.h"

namespace engine {
namespace {

// The decoder's allocations for one picture, capped by what a picture of that size and file
// length can need: a small PNG whose chunk lengths lie, or whose data inflates without end,
// would otherwise have the decoder ask for gigabytes.
struct DecodeBudget {
  size_t limit = 0;
  size_t used = 0;
  bool refused = false;
};
thread_local DecodeBudget* budget = nullptr;

// Each block carries its size in front, so a free gives back what it took.
constexpr size_t kHeader = alignof(std::max_align_t);

void* CappedMalloc(size_t size) {
  if (size > std::numeric_limits<size_t>::max() - kHeader) return nullptr;
  if (budget != nullptr) {
    if (size > budget->limit - budget->used) {
      budget->refused = true;
      return nullptr;
    }
    budget->used += size;
  }
  // Zeroed: the decoder reads some of its tables before a damaged file has set them.
  auto* block = static_cast<unsigned char*>(std::calloc(1, size + kHeader));
  if (block == nullptr) {
    if (budget != nullptr) budget->used -= size;
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  return block + kHeader;
}

void CappedFree(void* p) {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (budget != nullptr) budget->used -= std::min(size, budget->used);
  std::free(block);
}

void* CappedRealloc(void* p, size_t size) {
  if (p == nullptr) return CappedMalloc(size);
  size_t old = 0;
  std::memcpy(&old, static_cast<unsigned char*>(p) - kHeader, sizeof old);
  void* moved = CappedMalloc(size);
  if (moved == nullptr) return nullptr;  // stb keeps and frees the old block
  std::memcpy(moved, p, std::min(old, size));
  CappedFree(p);
  return moved;
}

// What is wrong with a PNG's chunks, before the decoder sees them; none when nothing is (or it
// is no PNG). Its data must be able to hold its pixels: deflate packs at most 1032 bytes into
// one, so rows that need more than that many times the data present are a lie (a few hundred
// bytes claiming 8192 by 8192 at 16 bits). And its first data chunk must not be empty: the
// decoder copies it from a buffer it has not made yet.
const char* PngFault(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 29 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return nullptr;
  auto be32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  const uint64_t width = be32(16), height = be32(20), depth = bytes[24];
  if (width > kMaxPictureSide || height > kMaxPictureSide) return nullptr;  // refused for its size
  uint64_t data = 0;
  for (uint64_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = be32(static_cast<size_t>(at));
    const uint8_t* type = bytes.data() + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (length == 0 && data == 0) return "an empty first data chunk";
      data += std::min<uint64_t>(length, bytes.size() - (at + 8));
    }
    at += 12 + uint64_t{length};
  }
  const uint8_t colour = bytes[25];
  const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  // The rows without interlacing: the least the data must inflate to.
  const uint64_t rowBytes = (width * channels * depth + 7) / 8 + 1;
  return rowBytes * height <= 1032 * data + 1024 ? nullptr : "more pixels than its data can hold";
}

// What is wrong with a JPEG's markers, before the decoder sees them; none when nothing is (or
// it is no JPEG). Every Huffman table must hold at most 256 codes: the decoder (stb_image
// 2.27) trusts a table's count and writes a larger one past the end of its arrays. And the
// coded data must hold a bit at least for each 8 by 8 block of the picture, as every real one
// does: a few bytes naming a large picture and nothing else would have the decoder spend
// seconds and hundreds of megabytes on it. The walk reads the markers as the decoder does:
// segments by their length, a table segment table by table (running on past a segment that
// claims too little, as the decoder would), a scan's data byte by byte up to the next marker.
const char* JpegFault(const std::vector<uint8_t>& bytes) {
  auto at = [&](size_t i) -> uint32_t { return i < bytes.size() ? bytes[i] : 0; };
  // The start of image, after any fill bytes.
  size_t pos = 1;
  while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;
  if (at(0) != 0xFF || at(pos) != 0xD8) return nullptr;
  ++pos;
  uint64_t blocks = 0;  // of the frame
  uint64_t coded = 0;   // bytes of scan data
  bool inScan = false;
  auto verdict = [&]() -> const char* {
    return coded * 8 < blocks ? "more blocks than its data can hold" : nullptr;
  };
  while (pos + 1 < bytes.size()) {
    const uint32_t marker = at(pos + 1);
    if (at(pos) != 0xFF || marker == 0xFF) {  // scan data, or fill before a marker
      coded += inScan;
      ++pos;
      continue;
    }
    if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {  // stuffing and restarts
      coded += inScan ? 2 : 0;
      pos += 2;
      continue;
    }
    if (marker == 0x01 || marker == 0xD8) {  // markers without a length
      pos += 2;
      continue;
    }
    inScan = false;
    if (marker == 0xD9) return verdict();
    const size_t length = at(pos + 2) << 8 | at(pos + 3);
    if (marker >= 0xC0 && marker <= 0xC2 && blocks == 0) {
      const uint64_t height = at(pos + 5) << 8 | at(pos + 6),
                     width = at(pos + 7) << 8 | at(pos + 8);
      blocks = ((width + 7) / 8) * ((height + 7) / 8);
    }
    if (marker == 0xC4) {
      size_t table = pos + 4;
      for (int64_t left = static_cast<int64_t>(length) - 2; left > 0;) {
        if ((at(table) >> 4) > 1 || (at(table) & 15) > 3) return nullptr;  // the decoder stops
        size_t symbols = 0;
        for (size_t i = 1; i <= 16; ++i) symbols += at(table + i);
        if (symbols > 256) return "a Huffman table of more than 256 codes";
        table += 17 + symbols;
        left -= static_cast<int64_t>(17 + symbols);
      }
    }
    inScan = marker == 0xDA;
    pos += 2 + length;
  }
  return verdict();
}

}  // namespace
}  // namespace engine

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) engine::CappedMalloc(size)
#define STBI_REALLOC(p, size) engine::CappedRealloc(p, size)
#define STBI_FREE(p) engine::CappedFree(p)
#include <stb/stb_image.h>

namespace engine {

size_t PictureDecodeLimit(size_t fileBytes, int32_t width, int32_t height, bool sixteenBit) {
  // Measured peaks: 28 bytes a pixel for a 16-bit interlaced PNG, 10 for 8-bit pictures (16
  // for a progressive four-channel JPEG by the decoder's buffers), plus the compressed data
  // twice over while the decoder doubles its buffer to gather it.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  return 2 * fileBytes + (sixteenBit ? 36 : 20) * pixels + (size_t{1} << 20);
}

std::shared_ptr<Texture2D> DecodePicture(const std::string& name,
                                         const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Console::Error("Bad picture " + name);
    return nullptr;
  }
  if (const char* fault = PngFault(bytes)) {
    Console::Error("Bad picture " + name + ": " + fault);
    return nullptr;
  }
  // Before the decoder reads even the header: it builds the tables as it goes.
  if (const char* fault = JpegFault(bytes)) {
    Console::Error("Bad picture " + name + ": " + fault);
    return nullptr;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Check the size before decoding, so a crafted header cannot ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width <= 0 ||
      height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    Console::Error("Bad picture " + name);
    return nullptr;
  }
  const bool sixteenBit = stbi_is_16_bit_from_memory(bytes.data(), length) != 0;
  DecodeBudget decode{.limit = PictureDecodeLimit(bytes.size(), width, height, sixteenBit)};
  budget = &decode;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  budget = nullptr;
  if (pixels == nullptr) {
    Console::Error("Bad picture " + name + ": " +
                   (decode.refused ? "it asks for more memory than its size can need"
                                   : stbi_failure_reason()));
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>();
  texture->name = name;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) texture->name = name.substr(0, dot);
  texture->width = width;
  texture->height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  texture->pixels.resize(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {  // stb gives the top row first
    std::memcpy(texture->pixels.data() + row * static_cast<size_t>(height - 1 - y),
                pixels + row * static_cast<size_t>(y), row);
  }
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine
