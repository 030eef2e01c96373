/*
 * Checks how a string becomes positioned glyph quads, along with the fonts and colour parsing
 * around it. Populate lays text out under the given settings and leaves characters, lines and
 * quads in the generator, which the tests compare with widths summed from the font's own advances.
 * A character holds the index of its quad, or -1 when it draws nothing, and the quad points back
 * through charIndex. Settings changed in a fixture test stay changed until that test ends, so
 * later steps build on earlier ones. Further tests load fonts from files and from bytes, and feed
 * seeded random markup to the generator.
 */
#include "engine/ui/text_generator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/console.h"
#include "engine/ui/font.h"
#include "engine/ui/text_markup.h"

namespace {

using namespace engine;

// The test framework builds a new fixture for each test, so settings and generator start fresh.
// With a 200 x 100 rectangle and a centred pivot, x runs from -100 to 100 and y from 50 at the top
// to -50 at the bottom.
class TextGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Fonts::Default();
    // A fatal failure here keeps the test body from running, so the tests can use the font without
    // checking it again.
    ASSERT_TRUE(font);
    s.font = font;
    s.fontSize = 20;
    s.generationExtents = {200, 100};
    s.pivot = {0.5f, 0.5f};
  }
  // Expected values come from the font at run time, not from fixed numbers, so they follow
  // whatever metrics the default font has.
  float Adv(char32_t c, int32_t px = 20, FontStyle st = FontStyle::Normal) {
    return font->Glyph(c, px, st).advance;
  }
  // Sums plain advances in the normal style, with no kerning between pairs. Comparisons with it
  // hold as long as the generator spaces glyphs the same way.
  float Width(const std::u32string& text, int32_t px = 20) {
    float w = 0;
    for (char32_t c : text) w += Adv(c, px);
    return w;
  }
  // The starts index into characters(), where spaces, line breaks and markup take up places too.
  std::vector<int32_t> LineStarts() {
    std::vector<int32_t> out;
    for (const auto& l : gen.lines()) out.push_back(l.startCharIdx);
    return out;
  }

  FontPtr font;
  TextGenerationSettings s;
  TextGenerator gen;
};

TEST_F(TextGeneratorTest, FontMetricsScaleWithSizeAndAreCached) {
  const GlyphMetrics& a20 = font->Glyph(U'A', 20);
  const GlyphMetrics& a40 = font->Glyph(U'A', 40);
  EXPECT_GT(a20.advance, 0);
  EXPECT_NE(a20.glyphIndex, 0u);
  EXPECT_NEAR(a40.advance, a20.advance * 2, 0.1f);
  // Equal addresses show that the second request returns the stored entry, and that loading size
  // 40 in between did not move it.
  EXPECT_EQ(&font->Glyph(U'A', 20), &a20);
  EXPECT_GT(font->Glyph(U'W', 20, FontStyle::Bold).advance, font->Glyph(U'W', 20).advance);
  FaceMetrics m = font->Metrics(20);
  EXPECT_GT(m.ascender, 0);
  EXPECT_LT(m.descender, 0);
  EXPECT_GT(m.lineHeight, m.ascender);
  EXPECT_TRUE(font->HasCharacter(U'€'));
  // A private-use code point at the top of the Unicode range, which stands for a character the
  // font lacks.
  EXPECT_FALSE(font->HasCharacter(0x10FFFD));
  EXPECT_GT(font->RenderGlyph(U'A', 20).coverage.size(), 0u);
  EXPECT_EQ(Fonts::Find("DejaVuSans"), font);
  EXPECT_FALSE(Fonts::Find("NoSuchFont"));
  EXPECT_FALSE(Font::Load("x", "/nonexistent/font.ttf"));
}

TEST_F(TextGeneratorTest, QuadsOnlyForVisibleCharactersWithMapping) {
  ASSERT_TRUE(gen.Populate("Hi you", s));
  ASSERT_EQ(gen.characterCount(), 6);
  ASSERT_EQ(gen.quads().size(), 5u);
  // The space at index 2 draws nothing, so quad numbers fall one behind from there: "y" is
  // character 3 but quad 2.
  const std::vector<int32_t> expected{0, 1, -1, 2, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gen.characters()[i].quad, expected[i]) << i;
  EXPECT_EQ(gen.quads()[2].charIndex, 3);
  EXPECT_EQ(gen.quads()[2].character, U'y');
  ASSERT_EQ(gen.lineCount(), 1);
  EXPECT_EQ(gen.lines()[0].startCharIdx, 0);
  EXPECT_NEAR(gen.lines()[0].width, Width(U"Hi you"), 1e-3f);

  // Upper left: the pen starts at the rectangle's left edge, the baseline one ascender down.
  const GlyphMetrics& h = font->Glyph(U'H', 20);
  const GlyphQuad& q = gen.quads()[0];
  // The top edge is at y = 50: half the height of 100, above the centred pivot.
  float baseline = 50 - font->Metrics(20).ascender;
  EXPECT_NEAR(q.corners[0].x, -100 + h.bearingX, 1e-3f);
  EXPECT_NEAR(q.corners[0].y, baseline + h.bearingY, 1e-3f);
  EXPECT_NEAR(q.corners[1].x - q.corners[0].x, h.width, 1e-3f);
  EXPECT_NEAR(q.corners[0].y - q.corners[3].y, h.height, 1e-3f);
  EXPECT_EQ(q.corners[2].x, q.corners[1].x);  // TL, TR, BR, BL
  EXPECT_EQ(q.corners[2].y, q.corners[3].y);
  // The second glyph starts one advance later.
  EXPECT_NEAR(gen.characters()[1].cursorPos.x - gen.characters()[0].cursorPos.x, h.advance, 1e-3f);
}

TEST_F(TextGeneratorTest, AlignmentOffsets) {
  const float width = Width(U"abc");
  const float lineH = font->Metrics(20).lineHeight;
  struct Case {
    TextAnchor anchor;
    float dx, dy;  // shift of the first pen position from upper left
  };
  // Vertical slack is 100 - lineH; middle anchors shift by half of it and lower ones by all of it.
  // The shifts are negative because y grows upward.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::UpperCenter, (200 - width) / 2, 0},
      {TextAnchor::UpperRight, 200 - width, 0},
      {TextAnchor::MiddleLeft, 0, -(100 - lineH) / 2},
      {TextAnchor::MiddleCenter, (200 - width) / 2, -(100 - lineH) / 2},
      {TextAnchor::LowerRight, 200 - width, -(100 - lineH)},
  };
  s.textAnchor = TextAnchor::UpperLeft;
  gen.Populate("abc", s);
  Vec2 origin = gen.characters()[0].cursorPos;
  // Each case is measured against the upper-left run, so the ascender and the rectangle's position
  // cancel out.
  for (const Case& c : cases) {
    s.textAnchor = c.anchor;
    gen.Populate("abc", s);
    Vec2 p = gen.characters()[0].cursorPos;
    EXPECT_NEAR(p.x - origin.x, c.dx, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(p.y - origin.y, c.dy, 1e-3f) << static_cast<int>(c.anchor);
  }
  // The pivot moves the rectangle, not the text within it.
  s.textAnchor = TextAnchor::UpperLeft;
  // Pivot (0, 1) puts the rectangle's top-left corner at the origin, so the pen starts at x = 0,
  // one ascender below y = 0.
  s.pivot = {0, 1};
  gen.Populate("abc", s);
  EXPECT_NEAR(gen.characters()[0].cursorPos.x, 0, 1e-3f);
  EXPECT_NEAR(gen.characters()[0].cursorPos.y, -font->Metrics(20).ascender, 1e-3f);
}

TEST_F(TextGeneratorTest, WrapsAtSpacesAndBreaksLongWords) {
  // Room for "aaa bbb" but not "aaa bbb ccc".
  s.generationExtents = {Width(U"aaa bbb c") - 1, 200};
  // The width falls one unit short of the first "c", so the last word moves down whole and line
  // two starts at index 8.
  gen.Populate("aaa bbb ccc", s);
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 8}));
  EXPECT_NEAR(gen.lines()[0].width, Width(U"aaa bbb"), 1e-3f);  // trailing space not counted
  EXPECT_EQ(gen.characters()[7].line, 0);                       // the space stays behind
  EXPECT_EQ(gen.characters()[8].line, 1);
  EXPECT_NEAR(gen.characters()[8].cursorPos.x, -s.generationExtents.x / 2, 1e-3f);
  EXPECT_EQ(gen.quads().size(), 9u);

  // The same narrow rectangle now gives one line, since overflow ignores the width.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  gen.Populate("aaa bbb ccc", s);
  EXPECT_EQ(gen.lineCount(), 1);

  // A word longer than the width breaks between characters; a leading space is no break.
  s.horizontalOverflow = HorizontalWrapMode::Wrap;
  // The leading space uses up room, so the first line holds it and two letters; the following
  // lines hold three, starting at 3, 6 and 9. The extra half unit keeps rounding from pushing the
  // third letter out.
  s.generationExtents = {Width(U"mmm") + 0.5f, 400};
  gen.Populate(" mmmmmmmmmm", s);
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 3, 6, 9}));
  // Forced breaks, empty lines included.
  s.generationExtents = {200, 400};
  gen.Populate("a\n\nb\n", s);
  // Each break belongs to the line it ends. The final one opens an empty line at index 5, one past
  // the last character.
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 2, 3, 5}));
  EXPECT_EQ(gen.characters()[1].quad, -1);
  EXPECT_EQ(gen.quads().size(), 2u);
  // "\r\n" breaks once; the carriage return has no width and no quad.
  gen.Populate("ab\r\ncd", s);
  EXPECT_EQ(LineStarts(), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(gen.quads().size(), 4u);
}

TEST_F(TextGeneratorTest, LineSpacingAndVerticalTruncation) {
  const float lineH = font->Metrics(20).lineHeight;
  // Room for two and a half lines keeps two, as a line that fits only in part is dropped whole.
  s.generationExtents = {200, lineH * 2.5f};
  gen.Populate("one\ntwo\nthree", s);
  ASSERT_EQ(gen.lineCount(), 2);
  EXPECT_EQ(gen.quads().size(), 6u);
  // Index 8 is the "t" of "three": two words of three letters, each followed by a break, come
  // before it.
  EXPECT_EQ(gen.characters()[8].quad, -1);  // "three" is cut
  EXPECT_EQ(gen.characters()[8].line, -1);
  EXPECT_NEAR(gen.lines()[0].topY - gen.lines()[1].topY, lineH, 1e-3f);

  s.verticalOverflow = VerticalWrapMode::Overflow;
  gen.Populate("one\ntwo\nthree", s);
  EXPECT_EQ(gen.lineCount(), 3);
  EXPECT_EQ(gen.quads().size(), 11u);

  s.lineSpacing = 2;
  gen.Populate("one\ntwo", s);
  EXPECT_NEAR(gen.lines()[0].topY - gen.lines()[1].topY, lineH * 2, 1e-3f);
  // Both lines count at their full spacing, the last one included: 2 lines x 2 = 4 line heights.
  EXPECT_NEAR(gen.GetPreferredHeight("one\ntwo", s), lineH * 4, 1e-3f);

  // Not even one line fits: nothing is drawn.
  s.lineSpacing = 1;
  s.verticalOverflow = VerticalWrapMode::Truncate;
  s.generationExtents = {200, lineH * 0.5f};
  gen.Populate("one", s);
  EXPECT_EQ(gen.lineCount(), 0);
  EXPECT_TRUE(gen.quads().empty());
}

TEST_F(TextGeneratorTest, BestFitShrinksUntilTheTextFits) {
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 40;
  s.generationExtents = {160, 60};
  const std::string text = "The quick brown fox jumps over the lazy dog";
  gen.Populate(text, s);
  int32_t used = gen.fontSizeUsedForBestFit();
  EXPECT_LT(used, 40);
  EXPECT_GE(used, 10);
  // A cut character has line -1, which would give 0 here. Line numbers start at 0, so equality
  // means the last character sits on the last line.
  EXPECT_EQ(gen.characters().back().line + 1, gen.lineCount());  // nothing cut
  // One size larger would not fit.
  TextGenerationSettings bigger = s;
  // Best fit is switched off to measure exactly one size up at the same width, and overflow keeps
  // truncation out of that measurement.
  bigger.resizeTextForBestFit = false;
  bigger.fontSize = used + 1;
  bigger.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_GT(gen.GetPreferredHeight(text, bigger), 60);
  EXPECT_EQ(gen.quads().front().pixelSize, used);

  // Room to spare: the maximum; no room at all: the minimum.
  s.generationExtents = {2000, 2000};
  gen.Populate(text, s);
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 40);
  // Even when nothing fits, the search stops at the minimum size and does not go below it.
  s.generationExtents = {5, 5};
  gen.Populate(text, s);
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 10);
  // The scale factor turns sizes into pixels.
  s.resizeTextForBestFit = false;
  s.scaleFactor = 2;
  // The base size of 20 times the scale of 2 gives 40. The getter reports the size used even with
  // best fit off.
  gen.Populate("x", s);
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 40);
}

TEST_F(TextGeneratorTest, RichTextTagsMakeNoQuads) {
  s.color = Color(1, 1, 1, 0.5f);
  const std::string text = "a<b>b</b><color=#ff0000>c</color><size=30>d</size><i>e</i>";
  gen.Populate(text, s);
  ASSERT_EQ(gen.quads().size(), 5u);
  // Half alpha is 127.5 of 255 and rounds up to 128.
  EXPECT_EQ(gen.quads()[0].color, Color32(255, 255, 255, 128));
  EXPECT_EQ(gen.quads()[1].style, FontStyle::Bold);
  EXPECT_EQ(gen.quads()[2].color, Color32(255, 0, 0, 128));  // tag colour, text alpha
  EXPECT_EQ(gen.quads()[3].pixelSize, 30);
  EXPECT_EQ(gen.quads()[4].style, FontStyle::Italic);
  // Tag characters keep their places in the map, so indices still match the source string: "<b>"
  // fills 1 to 3 and the "b" is at 4.
  EXPECT_EQ(gen.characters()[1].quad, -1);
  EXPECT_TRUE(gen.characters()[1].isTag);
  EXPECT_EQ(gen.characters()[4].quad, 1);  // the "b"
  EXPECT_NEAR(gen.lines()[0].width,
              Adv('a') + Adv('b', 20, FontStyle::Bold) + Adv('c') + Adv('d', 30) +
                  Adv('e', 20, FontStyle::Italic),
              1e-3f);

  // Effect material tags are markup too; unknown or broken tags are plain text.
  gen.Populate("<material=outline c=#81415B x=2 y=-2><color=#FAEB3E>12</color></material>", s);
  EXPECT_EQ(gen.quads().size(), 2u);
  gen.Populate("<u>x</u><size=big>y<color=#zz>", s);
  // StripMarkup and the generator must agree on what counts as a tag. None of these does, so all
  // 30 characters of the string are drawn.
  EXPECT_EQ(gen.quads().size(), StripMarkup("<u>x</u><size=big>y<color=#zz>").size());
  EXPECT_EQ(gen.quads().size(), 30u);
  // With rich text off every tag is drawn.
  s.richText = false;
  gen.Populate("<b>x</b>", s);
  EXPECT_EQ(gen.quads().size(), 8u);
}

TEST_F(TextGeneratorTest, Utf8CountsCodePoints) {
  gen.Populate("h\xC3\xA9llo \xE2\x82\xAC\xF0\x9F\x98\x80", s);  // "héllo €😀"
  // The 14 bytes decode to 8 characters, and the space has no quad. Indices count code points, so
  // the four-byte emoji takes one place, at 7.
  ASSERT_EQ(gen.characterCount(), 8);
  EXPECT_EQ(gen.quads().size(), 7u);
  EXPECT_EQ(gen.quads()[1].character, U'é');
  EXPECT_EQ(gen.characters()[6].quad, 5);
  EXPECT_EQ(gen.quads()[5].character, U'€');
  EXPECT_EQ(gen.quads()[6].charIndex, 7);
  // Invalid bytes become one replacement character each, never a crash.
  gen.Populate(
      "a\xFF"
      "b",
      s);
  // The three are "a", the replacement and "b". The literal is split because "b" is a hex digit
  // and would otherwise join the \xFF escape.
  EXPECT_EQ(gen.characterCount(), 3);
}

TEST_F(TextGeneratorTest, PreferredSizesAndNoFont) {
  // The widest of the lines set by forced breaks decides the width, so the "x" adds nothing.
  EXPECT_NEAR(gen.GetPreferredWidth("ab cd\nx", s), Width(U"ab cd"), 1e-3f);
  // "cd" no longer fits beside "ab" and wraps. The height of 10 does not limit the answer, which
  // is two full lines.
  s.generationExtents = {Width(U"ab c") - 1, 10};
  EXPECT_NEAR(gen.GetPreferredHeight("ab cd", s), font->Metrics(20).lineHeight * 2, 1e-3f);
  EXPECT_NEAR(gen.GetPreferredWidth("", s), 0, 1e-6f);
  s.font = nullptr;
  // A missing font is reported through the return value, and the preferred width is then zero.
  EXPECT_FALSE(gen.Populate("abc", s));
  EXPECT_TRUE(gen.quads().empty());
  EXPECT_EQ(gen.GetPreferredWidth("abc", s), 0);
}

TEST(HtmlColorTest, ParsesHexAndNames) {
  EXPECT_EQ(TryParseHtmlColor("#FF0000"), Color(1, 0, 0, 1));
  // With eight digits the last pair is alpha.
  EXPECT_EQ(Color32::FromColor(*TryParseHtmlColor("#81415B80")), Color32(0x81, 0x41, 0x5B, 0x80));
  // In the short form each digit stands for a doubled pair, so "#f00" equals "#ff0000".
  EXPECT_EQ(TryParseHtmlColor("#f00"), Color(1, 0, 0, 1));
  EXPECT_EQ(TryParseHtmlColor("Red"), Color(1, 0, 0, 1));
  // The whole string has to match: trailing text, five digits, an empty string and hex digits
  // without "#" all yield no value.
  EXPECT_FALSE(TryParseHtmlColor("#ff0000>a"));
  EXPECT_FALSE(TryParseHtmlColor("#12345"));
  EXPECT_FALSE(TryParseHtmlColor(""));
  EXPECT_FALSE(TryParseHtmlColor("ff0000"));
  // 0.5 x 255 = 127.5 rounds up to 128, which is 80 in hex.
  EXPECT_EQ(ToHtmlStringRGB(Color(1, 0.5f, 0, 1)), "FF8000");
  EXPECT_EQ(ToHtmlStringRGBA(Color(0, 0, 0, 0)), "00000000");
}

}  // namespace

namespace {

// Missing style files are tolerated without an error line, while a missing regular file makes the
// load fail with one.
TEST(FontFilesTest, AStyleFileTheMachineLacksFallsBackQuietly) {
  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  std::string dir = engine::Fonts::FontDir() + "/";
  auto f = engine::Font::Load("NoStyles", dir + "DejaVuSans.ttf", dir + "NoSuchBold.ttf",
                              dir + "NoSuchItalic.ttf", "");
  ASSERT_TRUE(f);
  // Equal advances show that bold falls back to the regular widths; in the default font a bold "W"
  // is wider.
  EXPECT_NEAR(f->Glyph(U'W', 24, engine::FontStyle::Bold).advance,
              f->Glyph(U'W', 24, engine::FontStyle::Normal).advance, 1e-4f);
  EXPECT_TRUE(console.Lines(engine::LogChannel::Error).empty());
  // The regular face itself is required.
  EXPECT_FALSE(engine::Font::Load("NoRegular", dir + "NoSuchRegular.ttf", "", "", ""));
  // The capture also covers the first load, so a count of one shows that only the missing regular
  // face was logged.
  EXPECT_EQ(console.Lines(engine::LogChannel::Error).size(), 1u);
}

TEST(FontMemoryTest, LoadsFromBytesAndRefusesGarbage) {
  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  std::ifstream in(engine::Fonts::FontDir() + "/DejaVuSans.ttf", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. If the file cannot be opened the vector stays empty, and the load below is
  // refused.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto f = engine::Font::LoadFromMemory("Bundled", bytes);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name(), "Bundled");
  // The font built from bytes must measure like the default one loaded by the library.
  EXPECT_NEAR(f->Glyph(U'A', 20).advance, engine::Fonts::Default()->Glyph(U'A', 20).advance, 1e-4f);
  EXPECT_FALSE(engine::Font::LoadFromMemory("Junk", {1, 2, 3, 4}));
  EXPECT_FALSE(engine::Font::LoadFromMemory("Empty", {}));
  // Only the two refusals count: the machine's installed font styles may add lines of their own.
  size_t refusals = 0;
  for (const auto& line : console.Lines(engine::LogChannel::Error))
    if (line.find("Font could not be read: ") != std::string::npos) ++refusals;
  EXPECT_EQ(refusals, 2u);
}

}  // namespace

namespace {

// Seeded random texts full of markup, breaks and odd bytes: the map stays consistent.
TEST(TextGeneratorFuzzTest, MappingStaysConsistentOnRandomInput) {
  // Tags are drawn at random, so they come unclosed, unopened or wrongly nested. The list also
  // holds bare brackets, an invalid byte, a cut-off tag and extreme sizes.
  const char* pieces[] = {"<b>",
                          "</b>",
                          "<i>",
                          "</i>",
                          "<size=30>",
                          "</size>",
                          "<color=#f00>",
                          "</color>",
                          "<material=x y=1>",
                          "</material>",
                          "<",
                          ">",
                          " ",
                          "\n",
                          "\r",
                          "\t",
                          "a",
                          "W",
                          "\xC3\xA9",
                          "\xE2\x82\xAC",
                          "\xFF",
                          "<size=0>",
                          "<size=99999>",
                          "<color=",
                          "\xF0\x9F\x98\x80"};
  // A fixed seed gives the same texts on every run, so a failing round can be repeated. Adding a
  // piece or another draw changes the rounds after it.
  std::mt19937 rng(7);
  engine::TextGenerator gen;
  engine::TextGenerationSettings s;
  s.font = engine::Fonts::Default();
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
    // Either extent can be 0. Values inside braces are evaluated left to right, so the order of
    // the two draws is fixed.
    s.generationExtents = {static_cast<float>(rng() % 300), static_cast<float>(rng() % 200)};
    s.horizontalOverflow = static_cast<engine::HorizontalWrapMode>(rng() % 2);
    s.verticalOverflow = static_cast<engine::VerticalWrapMode>(rng() % 2);
    s.resizeTextForBestFit = rng() % 2;
    s.textAnchor = static_cast<engine::TextAnchor>(rng() % 9);
    // The text may be empty when n is 0, and Populate must still succeed.
    ASSERT_TRUE(gen.Populate(text, s));
    const auto& chars = gen.characters();
    size_t mapped = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i].quad < 0) continue;
      ++mapped;
      ASSERT_LT(static_cast<size_t>(chars[i].quad), gen.quads().size());
      // As a quad names a single character, no two characters can share one. With the equal counts
      // checked after the loop, the mapping is one to one and leaves no quad unowned.
      ASSERT_EQ(gen.quads()[chars[i].quad].charIndex, static_cast<int32_t>(i));
      ASSERT_FALSE(chars[i].isTag);
    }
    ASSERT_EQ(mapped, gen.quads().size());
    // Starting at 1 and looking back avoids size() - 1, which would wrap around when there are no
    // quads.
    for (size_t q = 1; q < gen.quads().size(); ++q)
      ASSERT_LT(gen.quads()[q - 1].charIndex, gen.quads()[q].charIndex);  // source order
    // Strictly rising starts mean that each line but the last covers at least one character, if
    // only its line break.
    for (size_t l = 1; l < gen.lines().size(); ++l)
      ASSERT_LT(gen.lines()[l - 1].startCharIdx, gen.lines()[l].startCharIdx);
  }
}

}  // namespace
