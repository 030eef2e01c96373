#include "engine/content/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/console.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// zlib data of `length` zero bytes: one literal, then copies of the byte before, so a few
// kilobytes stand for megabytes (one deflate block of fixed Huffman codes).
std::vector<uint8_t> ZlibZeros(size_t length) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int n) {  // least significant bit first
    for (int i = 0; i < n; ++i) {
      bits |= ((value >> i) & 1u) << count;
      if (++count == 8) {
        out.push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
      }
    }
  };
  auto code = [&](uint32_t value, int n) {  // Huffman codes go most significant bit first
    for (int i = n - 1; i >= 0; --i) put((value >> i) & 1u, 1);
  };
  put(1, 1);      // the last block
  put(1, 2);      // fixed codes
  code(0x30, 8);  // literal 0
  size_t left = length - 1;
  while (left >= 258) {  // copy 258 bytes from one back: length code 285, distance code 0
    code(0xC5, 8);
    code(0, 5);
    left -= 258;
  }
  for (; left > 0; --left) code(0x30, 8);
  code(0, 7);  // end of block
  if (count > 0) out.push_back(static_cast<uint8_t>(bits));
  // Adler-32 of zeros: 1, and the length.
  Put32(out, static_cast<uint32_t>(length % 65521) << 16 | 1u);
  return out;
}

uint32_t Crc(const std::string& type, const std::vector<uint8_t>& data) {
  uint32_t crc = 0xFFFFFFFFu;
  auto add = [&](uint8_t byte) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  for (char c : type) add(static_cast<uint8_t>(c));
  for (uint8_t b : data) add(b);
  return ~crc;
}

// A PNG of one IDAT chunk; `declared` replaces the chunk's length field when not zero.
std::vector<uint8_t> Png(uint32_t width, uint32_t height, uint8_t depth, bool interlaced,
                         const std::vector<uint8_t>& idat, uint32_t declared = 0) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const std::string& type, const std::vector<uint8_t>& data, uint32_t length) {
    Put32(out, length);
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(type, data));
  };
  std::vector<uint8_t> header;
  Put32(header, width);
  Put32(header, height);
  header.insert(header.end(), {depth, 6, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  chunk("IHDR", header, 13);
  chunk("IDAT", idat, declared != 0 ? declared : static_cast<uint32_t>(idat.size()));
  chunk("IEND", {}, 0);
  return out;
}

// Bytes of an all-zero RGBA picture's rows, filter bytes included, pass by pass.
size_t RawLength(uint32_t w, uint32_t h, int bytesPerPixel, bool interlaced) {
  if (!interlaced) return h * (1 + size_t{w} * bytesPerPixel);
  const uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  size_t total = 0;
  for (const auto& [x0, y0, dx, dy] : passes) {
    const size_t pw = w > x0 ? (w - x0 + dx - 1) / dx : 0, ph = h > y0 ? (h - y0 + dy - 1) / dy : 0;
    if (pw > 0 && ph > 0) total += ph * (1 + pw * bytesPerPixel);
  }
  return total;
}

// The start of a JPEG whose one Huffman table claims `symbols` codes (the decoder would write
// them past its 256 places), then a frame header; `fill` bytes 0xFF before it all.
std::vector<uint8_t> JpegWithTableOf(size_t symbols, size_t fill = 0) {
  std::vector<uint8_t> out(fill, 0xFF);
  out.insert(out.end(), {0xFF, 0xD8, 0xFF, 0xC4});
  const size_t length = 2 + 17 + symbols;
  out.insert(out.end(), {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x00});
  for (int i = 0; i < 16; ++i) {
    const size_t count = std::min<size_t>(255, symbols - std::min(symbols, size_t{255} * i));
    out.push_back(static_cast<uint8_t>(count));
  }
  out.resize(out.size() + symbols, 0x01);
  out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11,
                         0x00, 0xFF, 0xD9});
  return out;
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  void TearDown() override { engine::Console::SetStderrEnabled(true); }
  engine::ConsoleCapture console;
};

// The pictures that need the most memory for their size still decode under the cap: a
// 16-bit interlaced RGBA picture, large enough that the cap's fixed slack does not matter.
TEST_F(PictureTest, TheCostliestKindOfPictureStillDecodes) {
  const uint32_t w = 600, h = 500;
  auto png = Png(w, h, 16, true, ZlibZeros(RawLength(w, h, 8, true)));
  auto texture = engine::DecodePicture("deep.png", png);
  ASSERT_NE(texture, nullptr) << (console.Lines().empty() ? "" : console.Lines()[0].second);
  EXPECT_EQ(texture->width, 600);
  EXPECT_TRUE(texture->HasPixels());
  auto flat =
      engine::DecodePicture("flat.png", Png(w, h, 8, false, ZlibZeros(RawLength(w, h, 4, false))));
  ASSERT_NE(flat, nullptr);
}

// Small files that lie: a chunk length of two gigabytes, data that inflates to far more than
// the picture holds, a header claiming more pixels than the data could ever hold; and files
// the decoder itself mishandles (a Huffman table of too many codes, an empty first data
// chunk, a JPEG naming its size and holding no data). Each fails cleanly, refused before the
// decoder gets the memory or the bytes.
TEST_F(PictureTest, ALyingFileIsRefusedBeforeItGetsTheMemory) {
  const char* kTooMuch = "it asks for more memory than its size can need";
  const struct {
    std::vector<uint8_t> png;
    const char* why;
  } cases[] = {
      {Png(1, 1, 8, false, ZlibZeros(5), 0x7FFFFF00u), kTooMuch},
      {Png(4, 4, 8, false, ZlibZeros(64u << 20)), kTooMuch},
      {Png(8192, 8192, 16, false, ZlibZeros(1000)), "more pixels than its data can hold"},
      {JpegWithTableOf(16 * 255), "a Huffman table of more than 256 codes"},
      {JpegWithTableOf(257, 3), "a Huffman table of more than 256 codes"},
      {Png(5, 3, 8, false, {}), "an empty first data chunk"},
      // A progressive frame of 7439 by 4099 pixels with no scan at all.
      {{0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x10, 0x03, 0x1D, 0x0F, 0x03,
        0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9},
       "more blocks than its data can hold"},
  };
  for (const auto& c : cases) {
    console.Clear();
    EXPECT_EQ(engine::DecodePicture("liar.png", c.png), nullptr) << c.why;
    EXPECT_TRUE(console.Contains(std::string("Bad picture liar.png: ") + c.why)) << c.why;
  }
}

}  // namespace
