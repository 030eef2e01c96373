/*
 * Checks the text-to-value parsers and the lower-casing helper against tables of accepted and
 * refused input. The number parsers must consume the whole text apart from surrounding white
 * space, and they answer with an empty optional instead of a partial or clamped value.
 */
#include "engine/data/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Parse, Int32) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {"  12 \t", 12},
      {"\r\n-3\n", -3},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1,000", std::nullopt},
      {"1 000", std::nullopt},
      {"12a", std::nullopt},
      {"1.0", std::nullopt},
      {"0x10", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // a non-ASCII digit
  };
  // Comparing optionals tells "no value" from zero, so a refused text can't pass as a parsed 0.
  for (const auto& c : cases) EXPECT_EQ(TryParseInt32(c.text), c.expected) << c.text;
}

TEST(Parse, Int64) {
  EXPECT_EQ(TryParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(TryParseInt64("-9223372036854775808"), INT64_MIN);
  // One above the largest int64: refused, not wrapped or clamped.
  EXPECT_EQ(TryParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(TryParseInt64(" 1700000000000 "), int64_t{1700000000000});
  EXPECT_EQ(TryParseInt64("1e3"), std::nullopt);
}

TEST(Parse, Floating) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // The two ends of the range differ: 1e-400 is too small for a double and becomes 0, while 1e400
  // is too large and is refused. Digits are needed on at least one side of the point, so ".5" and
  // "5." pass and "." doesn't.
  const Case cases[] = {
      {"1.5", 1.5},
      {" -0.25 ", -0.25},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"2.5E-2", 0.025},
      {"1e-400", 0.0},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"1,5", std::nullopt},
      {"1,000.5", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"0x1p3", std::nullopt},
      {"inf", std::nullopt},
      {"- 1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TryParseDouble(c.text), c.expected) << c.text;

  // Infinity is accepted under this spelling, while "inf" in the table above is refused.
  EXPECT_EQ(TryParseDouble("Infinity"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(TryParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
  // Needs isnan, since an equality check against NaN fails even for the right result.
  EXPECT_TRUE(std::isnan(*TryParseDouble("NaN")));
  EXPECT_EQ(TryParseFloat("21.6"), 21.6f);
  EXPECT_EQ(TryParseFloat("1e39"), std::nullopt);  // beyond float, fine for double
  EXPECT_EQ(TryParseDouble("1e39"), 1e39);
  EXPECT_EQ(TryParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
}

TEST(Parse, Bool) {
  EXPECT_EQ(TryParseBool("true"), true);
  EXPECT_EQ(TryParseBool("True"), true);
  EXPECT_EQ(TryParseBool(" FALSE "), false);
  EXPECT_EQ(TryParseBool("fAlSe"), false);
  EXPECT_EQ(TryParseBool("1"), std::nullopt);
  EXPECT_EQ(TryParseBool("yes"), std::nullopt);
  EXPECT_EQ(TryParseBool("truex"), std::nullopt);
  EXPECT_EQ(TryParseBool(""), std::nullopt);
  // ParseBool has no way to report unreadable text and gives false for it, where TryParseBool
  // gives no value.
  EXPECT_FALSE(ParseBool("maybe"));
  EXPECT_TRUE(ParseBool("TRUE"));
}

TEST(Parse, LowerTouchesOnlyAsciiLetters) {
  EXPECT_EQ(Lower("Assets/Res/MAP01.PNG"), "assets/res/map01.png");
  // Bytes of a multi-byte character are kept, so the text stays valid UTF-8.
  const std::string a = "\xC3\x84", e = "\xC3\xA9";  // "Ä", "é"
  // The accented bytes are joined at run time because B and c are hex digits: written in one
  // literal, they would be read as part of the \x84 escape.
  EXPECT_EQ(Lower(a + "Bc-" + e + "_Z"), a + "bc-" + e + "_z");
  EXPECT_EQ(Lower(""), "");
}

}  // namespace
}  // namespace engine
