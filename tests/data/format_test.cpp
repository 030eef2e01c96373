#include "engine/data/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Format, Placeholders) {
  EXPECT_EQ(Format("{0}_{1}", "pop", 3), "pop_3");
  EXPECT_EQ(Format("{1}:{0}:{1}", 1, "b"), "b:1:b");
  EXPECT_EQ(Format("{0}%", 42), "42%");
  EXPECT_EQ(Format("no placeholders"), "no placeholders");
  EXPECT_EQ(Format("{{0}} is {0}", 7), "{0} is 7");
  EXPECT_EQ(Format("}}{{"), "}{");
  EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
  EXPECT_EQ(Format("[{0 , 4:00}]", 7), "[  07]");
  EXPECT_EQ(Format("[{0,3}]", "\xC3\xA9t\xC3\xA9"), "[\xC3\xA9t\xC3\xA9]");  // width in characters
  EXPECT_EQ(Format("[{0,4}]", "\xC3\xA9"), "[   \xC3\xA9]");
  EXPECT_EQ(Format("{0} {1} {2}", true, false, 'x'), "True False x");
  EXPECT_EQ(Format("{0}", std::string("s")), "s");
  EXPECT_EQ(Format("{0}", std::string_view("v")), "v");
  EXPECT_EQ(Format("{0}", static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(Format("{0}", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Format("{0}", UINT64_MAX), "18446744073709551615");
  // Text and bool ignore the item.
  EXPECT_EQ(Format("{0:F2}|{1:00}", "abc", true), "abc|True");
}

TEST(Format, FailuresAreDetectedAndReturnThePattern) {
  // Some entries are bad only for the argument used below: 1.5 is the sole argument, so {1} has
  // nothing to show, and D and X take integers. Others are broken braces, quotes or escapes, or an
  // index, width or precision that is too large.
  const char* bad[] = {
      "{1}",  "{0",     "{0}}",    "}",       "{",         "{x}",        "{-1}",
      "{0,}", "{0,a}",  "{0:F2",   "{0:{}",   "{0:Q}",     "{0:D2}",     "{0:X}",
      "{ 0}", "text {", "{0:'ab}", "{0:0\\}", "{1000000}", "{0,200000}", "{0:F1000}",
  };
  // Starts with old text to show that a failed format still replaces it, here with the pattern.
  std::string into = "left over from before";
  for (const char* p : bad) {
    EXPECT_FALSE(TryFormat(p, 1.5).has_value()) << p;
    EXPECT_EQ(Format(p, 1.5), p);
    FormatInto(into, p, 1.5);
    EXPECT_EQ(into, p);
  }
  // With no arguments at all, even index 0 is out of range.
  EXPECT_FALSE(TryFormat("{0}").has_value());
  // An integer takes D and X.
  EXPECT_TRUE(TryFormat("{0:D2}{0:X}", 1).has_value());
  // A printf directive is plain text.
  EXPECT_EQ(Format("%s%n%d {0}", 1), "%s%n%d 1");
}

// Formatting into a string replaces its text and keeps its storage, so a text rewritten every
// second (a countdown) does not allocate each time.
TEST(Format, IntoReplacesTheTextAndKeepsTheStorage) {
  std::string out;
  FormatInto(out, "{0}d {1}h {2}m {3}s and some words", 12, 3, 4, 5);
  EXPECT_EQ(out, "12d 3h 4m 5s and some words");
  // The first text has 27 characters, beyond the in-object buffer of the common string
  // implementations, and the next has 26. It therefore fits the same storage and the pointer must
  // not change.
  const char* storage = out.data();
  FormatInto(out, "{0}d {1}h {2}m {3}s and more words", 1, 2, 3, 4);
  EXPECT_EQ(out, "1d 2h 3m 4s and more words");
  EXPECT_EQ(out.data(), storage);
  FormatInto(out, "no placeholders");
  EXPECT_EQ(out, "no placeholders");
  // The text being replaced may itself be an argument or the pattern.
  FormatInto(out, "{0}, {0}", out);
  EXPECT_EQ(out, "no placeholders, no placeholders");
  out = "{0}+{0}";
  FormatInto(out, out, 7);
  EXPECT_EQ(out, "7+7");
}

TEST(Format, DefaultFloatFormIsShortestRoundTrip) {
  struct Case {
    // The argument has to remember whether it was a float or a double: 21.6f widened to double
    // would need 21.600000381469727 to round-trip instead of 21.6.
    FormatArg value;
    const char* expected;
  };
  // Size alone does not choose the form: 1e7f becomes 1E+07, while the larger 16777216.0f, with
  // eight significant digits, stays plain. For doubles, 123456789012345.0 is plain and 1e15 is
  // not.
  const Case cases[] = {
      {21.6f, "21.6"},
      {0.1f, "0.1"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {100.0, "100"},
      {-2.5f, "-2.5"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1e7f, "1E+07"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {3.4028235e38f, "3.4028235E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInvariantString(c.value), c.expected);
}

// Zero padding counts digits and not the sign, so -5 under 000 gives -005. INT32_MIN is included
// because its positive value does not fit an int32_t.
TEST(Format, StandardItems) {
  struct Case {
    const char* pattern;
    FormatArg value;
    const char* expected;
  };
  // F items round the exact binary value, with ties away from zero: 0.125 is an exact tie and
  // gives 0.13, while 2.675 is stored slightly below its tie and gives 2.67. Hex width follows the
  // argument's type, so -1 gives 8 digits as an int and 16 as an int64_t.
  const Case cases[] = {
      {"{0:00}", 7, "07"},
      {"{0:00}", 123, "123"},
      {"{0:000}", -5, "-005"},
      {"{0:00}:{0:00}", 0, "00:00"},
      {"{0:D2}", 3, "03"},
      {"{0:D}", -42, "-42"},
      {"{0:D3}", INT32_MIN, "-2147483648"},
      {"{0:X}", 255, "FF"},
      {"{0:x4}", 255, "00ff"},
      {"{0:X}", -1, "FFFFFFFF"},
      {"{0:X}", int64_t{-1}, "FFFFFFFFFFFFFFFF"},
      {"{0:X2}", static_cast<uint8_t>(10), "0A"},
      {"{0:F2}", 12.345, "12.35"},  // exact value 12.34500000000000063...
      {"{0:F2}", 0.125, "0.13"},    // exact tie: away from zero
      {"{0:F2}", -0.125, "-0.13"},
      {"{0:F0}", 2.5, "3"},
      {"{0:F0}", 0.5, "1"},
      {"{0:F0}", -1.5f, "-2"},
      {"{0:F2}", 2.675, "2.67"},  // exact value is below the tie
      {"{0:F}", 3, "3.00"},
      {"{0:F2}%", 45.5f, "45.50%"},
      {"{0:F2}", -0.001, "0.00"},  // no minus on a zero result
      {"{0:F1}", 99.96, "100.0"},
      {"{0:F3}", 1e-10, "0.000"},
      {"{0:N0}", 1234567, "1,234,567"},
      {"{0:N2}", 1234.5, "1,234.50"},
      {"{0:N0}", -999.5, "-1,000"},
      {"{0:N3}", 0.0005, "0.001"},
      {"{0:N}", 1000000, "1,000,000.00"},
      {"{0:N0}", 999, "999"},
      {"{0:E2}", 12345.0, "1.23E+004"},
      {"{0:e}", 0.5, "5.000000e-001"},
      {"{0:P1}", 0.256, "25.6 %"},
      {"{0:G3}", 12345.0, "1.23E+04"},
      {"{0:G}", 21.6f, "21.6"},
      {"{0:R}", 0.1, "0.1"},
      {"{0:F2}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    auto r = TryFormat(c.pattern, c.value);
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(r.has_value()) << c.pattern;
    EXPECT_EQ(*r, c.expected) << c.pattern;
  }
}

// Sections split by semicolons serve positive, negative and zero values. The choice looks at the
// rounded value: -0.01 under 0.0 rounds to zero and so takes the third section, not the bracketed
// one.
TEST(Format, CustomPatterns) {
  struct Case {
    const char* item;
    FormatArg value;
    const char* expected;
  };
  // Custom patterns round in two steps, unlike F items. The double 0.15 is stored just below 0.15,
  // but 15 significant digits bring it back to 0.150000000000000, and one decimal then gives 0.2.
  // The float 21.65f is about 21.6499996, seven digits make it 21.65000, and the result is 21.7.
  const Case cases[] = {
      {"0.0", 3.14159, "3.1"},
      {"0.0", 0.05, "0.1"},
      {"0.0", 0.15, "0.2"},     // 15 significant digits first, as shown
      {"0.0", 21.65f, "21.7"},  // a float: 7 significant digits first
      {"0.00", 1, "1.00"},
      {"#", 0, ""},
      {"#", 12, "12"},
      {"#.##", 1.5, "1.5"},
      {"#.##", 2, "2"},
      {"0.##", 0.006, "0.01"},
      {"0.0#", 1, "1.0"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0.00", -1234.567, "-1,234.57"},
      {"#,#", 100, "100"},
      {"0,", 12345, "12"},  // a trailing comma divides by 1000
      {"0,.0", 12345, "12.3"},
      {"0%", 0.256, "26%"},
      {"00:00", 1234, "12:34"},
      {"'#'0", 5, "#5"},
      {"\\#0", 5, "#5"},
      {"0 pts", 3, "3 pts"},
      {"0;(0)", -5, "(5)"},
      {"0;(0);zero", 0, "zero"},
      {"0;(0);zero", 7, "7"},
      {"0.0;(0.0);zero", -0.01, "zero"},
      {"000", 1234, "1234"},
      {"0000", -12, "-0012"},
  };
  for (const auto& c : cases) {
    auto r = TryFormatValue(c.value, c.item);
    ASSERT_TRUE(r.has_value()) << c.item;
    EXPECT_EQ(*r, c.expected) << c.item;
  }
}

TEST(Format, EnumsFormatAsNumbers) {
  // The enumerator's name is not used: High prints as 3, and Low is padded by the item from 1 to
  // 01.
  enum class Quality : int32_t { Low = 1, High = 3 };
  EXPECT_EQ(Format("{0}-{1:00}", Quality::High, Quality::Low), "3-01");
}

}  // namespace
}  // namespace engine
