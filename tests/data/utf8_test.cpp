/*
 * Checks UTF-8 decoding, encoding, counting and repair against one shared table, then the shape
 * and uniqueness of generated GUIDs. Malformed bytes become U+FFFD, and the helpers must agree on
 * how many of them a text yields.
 */
#include "engine/data/utf8.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/data/guid.h"

namespace engine {
namespace {

TEST(Utf8, DecodesValidAndReplacesInvalid) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // A broken sequence is replaced once for as long as it could still have become valid: E2 82
  // before z gives one U+FFFD. In E0 80 80 the second byte already can't follow E0, so each of the
  // three bytes is replaced by itself.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xEF\xBF\xBD", U"\uFFFD"},
      {"a\x80z", U"a\uFFFDz"},                  // lone continuation byte
      {"\xC3", U"\uFFFD"},                      // truncated at the end
      {"\xE2\x82z", U"\uFFFDz"},                // truncated before a letter: one replacement
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong lead bytes are never valid
      {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
    EXPECT_EQ(CodePointCount(c.text), c.expected.size()) << c.text;
    // Repairing must equal decoding and encoding again, which leaves valid text unchanged.
    EXPECT_EQ(SanitizeUtf8(c.text), EncodeUtf8(c.expected));
  }
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD and \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xF0\x9F\x98"));
  EXPECT_FALSE(IsValidUtf8("a\x80"));
}

TEST(Utf8, EncodeRoundTripsAndRefusesNonScalars) {
  std::u32string all = U"a\u00E9\u20AC\U0001F600\U0010FFFF";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(all)), all);
  std::string out;
  // A surrogate and the first value past U+10FFFF each append the three bytes of U+FFFD.
  AppendUtf8(out, 0xD800);
  AppendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Guid, IsVersionFourLowerCaseAndRandom) {
  // 8-4-4-4-12 lower-case hex, version nibble 4, variant bits 10.
  const auto shape = [](const std::string& g) {
    if (g.size() != 36) return false;
    for (size_t i = 0; i < g.size(); ++i) {
      bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      bool hex = (g[i] >= '0' && g[i] <= '9') || (g[i] >= 'a' && g[i] <= 'f');
      if (dash ? g[i] != '-' : !hex) return false;
    }
    // Index 14 opens the third group and 19 the fourth. Variant bits 10 leave 1000 to 1011 for
    // that digit, hence 8, 9, a or b.
    return g[14] == '4' && std::string("89ab").find(g[19]) != std::string::npos;
  };
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    std::string g = NewGuid();
    EXPECT_TRUE(shape(g)) << g;
    seen.insert(g);
  }
  // The set drops duplicates, so 64 entries mean that no two GUIDs were equal.
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace engine
