#include "interface/rich_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/utf8.h"
#include "interface/single_localization_rich_text.h"
#include "interface/single_text.h"
#include "tests/interface/text_effect_fixture.h"
#include "tests/support/random_text.h"

using engine::Color32;
using engine::Vec2;
using game::RichText;

namespace {

class RichTextTest : public testing_support::TextEffectTest {
 protected:
  RichText* MakeRich(const std::string& source, Vec2 size = {800, 200}) {
    text = MakeText("", size);
    text->SetColor({0, 0, 1, 1});
    auto* rich = text->gameObject()->AddComponent<RichText>();
    rich->SetText(source);
    Frames(1);
    return rich;
  }
  // The colour of glyph quad q in the stream (six vertices a quad).
  Color32 QuadColor(size_t q) const { return Verts(text)[q * 6].color; }

  engine::Text* text = nullptr;
};

const Color32 kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

TEST_F(RichTextTest, ColourRunsCountEveryCharacterButSpaces) {
  RichText* rich = MakeRich("A<color=#ff0000>B</color> C");
  EXPECT_EQ(text->text(), "AB C");
  ASSERT_EQ(Verts(text).size(), 18u);  // three quads as a triangle stream
  EXPECT_EQ(QuadColor(0), kBlue);
  EXPECT_EQ(QuadColor(1), kRed);
  EXPECT_EQ(QuadColor(2), kBlue);
  // C is counted character 2: the space is not counted.
  EXPECT_EQ(RichText::GetColorFromColorStack(rich->textList, 2, {0, 0, 1, 1}),
            (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(rich->textList.size(), 3u);

  // Two colours with nothing between leave one run.
  MakeRich("<color=#ff0000><color=#00ff00>X");
  EXPECT_EQ(QuadColor(0), kGreen);
  // Eight digits first: "#ff0000>a" does not read, so the run is the base colour and the whole
  // tag, "a" included, is markup.
  rich = MakeRich("<color=#ff0000>a>b");
  EXPECT_EQ(text->text(), "b");
  EXPECT_EQ(QuadColor(0), kBlue);
  // Eight-digit colours carry their alpha.
  MakeRich("<color=#00ff0080>g");
  EXPECT_EQ(QuadColor(0), (Color32{0, 255, 0, 128}));
}

TEST_F(RichTextTest, NoBreakSpaceKeepsItsPlaceButShowsNothing) {
  RichText* rich = MakeRich("x<s>y<color=#ff0000>z");
  EXPECT_EQ(text->text(), "x-yz");
  ASSERT_EQ(rich->noBreakSpaceList.size(), 1u);
  EXPECT_EQ(rich->noBreakSpaceList[0].index, 1);
  const auto& v = Verts(text);
  for (size_t k = 1; k < 6; ++k) EXPECT_EQ(v[6 + k].position, v[6].position);
  EXPECT_NE(v[0].position, v[1].position);  // the others are whole
  EXPECT_EQ(QuadColor(3), kRed);            // counting went on past the "-"
  // A "-" cut off by the text's height has no quad: nothing to hide, nothing read past the end.
  MakeRich("a\nb\nc<s>", {800, 50});
  EXPECT_EQ(Verts(text).size(), 6u);
}

TEST_F(RichTextTest, OutlineCopiesGoBehindInOffsetOrderWithTheAlphaRule) {
  RichText* rich = MakeRich("Ab");
  EXPECT_EQ(Verts(text).size(), 12u);  // transparent default: no outline at all
  rich->_effectColor = {1, 1, 0, 128.0f / 255};
  rich->_effectSize = {3, 2};
  text->SetColor({0, 0, 1, 128.0f / 255});
  rich->SetText("Ab");
  Frames(1);
  const auto& v = Verts(text);
  ASSERT_EQ(v.size(), 2u * 9 * 6);
  const std::vector<Vec2> offsets = {{3, 2}, {3, -2}, {-3, 2}, {-3, -2},
                                     {3, 0}, {-3, 0}, {0, 2},  {0, -2}};
  const size_t own = 2 * 8 * 6;  // the glyphs' own vertices come after every copy
  for (size_t o = 0; o < 8; ++o) {
    const engine::UIVertex& copy = v[o * 6];
    EXPECT_FLOAT_EQ(copy.position.x - v[own].position.x, offsets[o].x) << o;
    EXPECT_FLOAT_EQ(copy.position.y - v[own].position.y, offsets[o].y) << o;
    EXPECT_EQ(copy.color, (Color32{255, 255, 0, 64}));  // 128 x 128 / 255
    EXPECT_EQ(copy.uv2, (engine::Vec4{1, 1, 0, 0}));
    EXPECT_EQ(copy.uv1, v[own].uv1);
  }
  rich->_UseGraphicAlpha = false;
  text->SetVerticesDirty();
  Frames(1);
  EXPECT_EQ(Verts(text)[0].color.a, 128);
  // Outline runs: only the tagged character gets one.
  rich->_effectColor = {0, 0, 0, 0};
  rich->_UseGraphicAlpha = true;
  rich->SetText("a<outline=#ff00ff>b</outline>c");
  Frames(1);
  EXPECT_EQ(Verts(text).size(), 8u * 6 + 3 * 6);
  EXPECT_EQ(Verts(text)[0].color, (Color32{255, 0, 255, 128}));
}

TEST_F(RichTextTest, OutlineFollowsBestFitAndSurvivesAMaximumOfOne) {
  RichText* rich = MakeRich("W");
  rich->_effectColor = {0, 0, 0, 1};
  rich->_effectSize = {4, 4};
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(1);
  text->SetResizeTextMaxSize(21);
  rich->SetText("W");
  Frames(1);
  const float used = static_cast<float>(text->cachedTextGenerator().fontSizeUsedForBestFit());
  const auto& v = Verts(text);
  EXPECT_NEAR(v[0].position.x - v[8 * 6].position.x, 4 * used / 20, 1e-3);
  text->SetResizeTextMaxSize(1);
  text->SetVerticesDirty();
  Frames(1);
  EXPECT_FLOAT_EQ(Verts(text)[0].position.x - Verts(text)[8 * 6].position.x, 4);
}

TEST_F(RichTextTest, AnchorsLandOverTheirCharactersAFrameLater) {
  text = MakeText("");
  auto* rich = text->gameObject()->AddComponent<RichText>();
  for (int i = 0; i < 4; ++i)
    rich->_AnchoredTransformsArr.push_back(
        MakeRect(canvas, "Anchor" + std::to_string(i), {}, {1, 1}));
  rich->SetText("Tap <anchor=3>OK</anchor> now");
  EXPECT_EQ(rich->anchorList.size(), 1u);
  Frames(1);  // placed on the next frame
  Frames(1);
  const auto& gen = text->cachedTextGenerator();
  const auto& chars = gen.characters();
  const auto& o = gen.quads()[static_cast<size_t>(chars[4].quad)];
  const auto& k = gen.quads()[static_cast<size_t>(chars[5].quad)];
  engine::RectTransform* target = rich->_AnchoredTransformsArr[3].Get();
  EXPECT_NEAR(target->rect().width, k.corners[1].x - o.corners[0].x, 1e-3);
  const engine::Vec3 at = text->transform()->InverseTransformPoint(target->position());
  EXPECT_NEAR(at.x, (k.corners[1].x + o.corners[0].x) / 2, 1e-3);
  EXPECT_TRUE(target->gameObject()->activeSelf());

  // A second anchor ends the first; one never closed is dropped; without anchors all hide.
  rich->SetText("<anchor=1>A<anchor=12>B");
  ASSERT_EQ(rich->anchorList.size(), 1u);
  EXPECT_EQ(rich->anchorList[0].index, 1);
  EXPECT_EQ(rich->anchorList[0].length, 1);
  rich->SetText("<anchor=x>A</anchor>");  // not a number: anchor 0
  EXPECT_EQ(rich->anchorList[0].index, 0);
  rich->SetText("plain");
  EXPECT_FALSE(target->gameObject()->activeSelf());
  // Anchors past the array or past the laid-out text are skipped.
  rich->SetText("<anchor=9>A</anchor>");
  Frames(2);
}

TEST_F(RichTextTest, AnyMarkupStaysInBounds) {
  const std::u32string alphabet = U"<>/=#@ab sc0f\n-anchorlutine\u00e9";
  testing_support::RandomText random(99);
  RichText* rich = MakeRich("", {300, 60});
  rich->_effectColor = {0, 0, 0, 1};
  for (int round = 0; round < 300; ++round) {
    std::u32string s = random.Next(alphabet, 60);
    if (round % 3 == 0) s = U"<color=#" + s + U"<anchor=" + s + U"<s>";
    rich->SetText(engine::EncodeUtf8(s));
    Frames(1);
    for (const auto& v : Verts(text)) ASSERT_TRUE(std::isfinite(v.position.x));
  }
}

TEST_F(RichTextTest, SingleTextsFillOnceWhenStarted) {
  text = MakeText("");
  auto* rich = text->gameObject()->AddComponent<RichText>();
  auto* single = text->gameObject()->AddComponent<game::SingleLocalizationRichText>();
  single->key = "no such key";
  single->defaultMessage = "Hi <color=#ff0000>there</color>";
  Frames(1);
  EXPECT_EQ(rich->Text(), "Hi <color=#ff0000>there</color>");
  EXPECT_EQ(text->text(), "Hi there");
  EXPECT_EQ(single->richText.Get(), rich);
  auto* plain = MakeText("");
  plain->gameObject()->AddComponent<game::SingleText>()->defaultMessage = "Fixed";
  Frames(1);
  EXPECT_EQ(plain->text(), "Fixed");
}

}  // namespace
