#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "interface/circle_text.h"
#include "interface/text_gradient.h"
#include "interface/text_gradient_multiply.h"
#include "interface/text_gradient_multiply_tilt.h"
#include "interface/text_outline.h"
#include "interface/text_spacing.h"
#include "tests/interface/text_effect_fixture.h"

using engine::Color32;
using engine::Vec2;

namespace {

class TextMeshEffectsTest : public testing_support::TextEffectTest {
 protected:
  // The x of each glyph quad's first vertex in the generator's layout (before effects).
  static std::vector<float> LaidOutX(const engine::Text* t) {
    std::vector<float> xs;
    for (const auto& q : t->cachedTextGenerator().quads()) xs.push_back(q.corners[0].x);
    return xs;
  }
  // The x of each quad's first vertex in the mesh's triangle stream.
  static std::vector<float> StreamX(const engine::Text* t) {
    std::vector<float> xs;
    for (size_t i = 0; i < Verts(t).size(); i += 6) xs.push_back(Verts(t)[i].position.x);
    return xs;
  }
  std::vector<float> Moves(const engine::Text* t) const {
    std::vector<float> before = LaidOutX(t), after = StreamX(t), moves;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
      moves.push_back(after[i] - before[i]);
    return moves;
  }
  // An image whose local rectangle is `box` (pivot-relative), for effects on any graphic.
  engine::Image* MakeImage(engine::Rect box) {
    auto* rt = MakeRect(canvas, "Box", {0, 0}, box.size());
    rt->SetPivot(
        {box.width > 0 ? -box.x / box.width : 0, box.height > 0 ? -box.y / box.height : 0});
    return rt->gameObject()->AddComponent<engine::Image>();
  }
};

TEST_F(TextMeshEffectsTest, SpacingKeepsTheLineOnItsAnchor) {
  auto* t = MakeText("ABCDE", {800, 200}, 40, engine::TextAnchor::MiddleCenter);
  t->gameObject()->AddComponent<game::TextSpacing>()->SetSpacing(10);
  Frames(1);
  const std::vector<float> want = {-8, -4, 0, 4, 8};
  const std::vector<float> got = Moves(t);
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
  // Right-aligned: the last character stays.
  t->SetAlignment(engine::TextAnchor::UpperRight);
  Frames(1);
  EXPECT_NEAR(Moves(t)[4], 0, 1e-3);
  EXPECT_NEAR(Moves(t)[0], -16, 1e-3);
  // A space counts as a character though it draws nothing.
  t->SetAlignment(engine::TextAnchor::UpperLeft);
  t->SetText("A B");
  Frames(1);
  EXPECT_NEAR(Moves(t)[1], 8, 1e-3);
}

TEST_F(TextMeshEffectsTest, SpacingSkipsTagsInRichModeAndCountsThemOtherwise) {
  auto* t = MakeText("<color=#ff0000>ab</color>", {800, 200}, 40, engine::TextAnchor::UpperCenter);
  auto* spacing = t->gameObject()->AddComponent<game::TextSpacing>();
  spacing->SetSpacing(10);
  spacing->useRichText = true;
  Frames(1);
  std::vector<float> got = Moves(t);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], -2, 1e-3);  // a line of length 2
  EXPECT_NEAR(got[1], 2, 1e-3);
  spacing->useRichText = false;
  t->SetVerticesDirty();
  Frames(1);
  got = Moves(t);
  EXPECT_NEAR(got[0], 4 * 15 - 24 * 4 * 0.5f, 1e-3);  // the 15 tag characters before "a" count
  int32_t length = 25;
  auto tags = game::TextSpacing::GetRegexMatchedTagCollection(U"<b><size=3>x</size></i>", length);
  EXPECT_EQ(tags.size(), 4u);
  EXPECT_EQ(length, 25 - 22);
}

TEST_F(TextMeshEffectsTest, SpacingPerLineAndStopsWhereTheTextIsCut) {
  auto* t = MakeText("ab\ncd\nef", {800, 100}, 40);
  t->gameObject()->AddComponent<game::TextSpacing>()->SetSpacing(10);
  Frames(1);
  ASSERT_EQ(t->cachedTextGenerator().lineCount(), 2);  // the third line is cut off
  const std::vector<float> got = Moves(t);
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], i % 2 == 0 ? 0 : 4, 1e-3);
  // Wrapped lines start again at 0.
  auto* wrapped = MakeText("aaaa bbbb", {150, 200}, 40);
  wrapped->gameObject()->AddComponent<game::TextSpacing>()->SetSpacing(10);
  Frames(1);
  ASSERT_EQ(wrapped->cachedTextGenerator().lineCount(), 2);
  EXPECT_NEAR(Moves(wrapped)[4], 0, 1e-3);
  EXPECT_NEAR(Moves(wrapped)[5], 4, 1e-3);
  // No text: the warning and nothing else.
  auto* box = MakeImage({0, 0, 10, 10});
  box->gameObject()->AddComponent<game::TextSpacing>()->SetSpacing(1);
  Frames(1);
  EXPECT_TRUE(console->Contains("LetterSpacing: Missing Text component"));
  EXPECT_EQ(Verts(box).size(), 6u);
}

TEST_F(TextMeshEffectsTest, TwoColourGradientBottomToTop) {
  auto* box = MakeImage({0, 0, 100, 100});
  auto* g = box->gameObject()->AddComponent<game::TextGradient>();
  g->bottomColor = {0, 0, 0, 255};
  g->topColor = {200, 100, 50, 255};
  Frames(1);
  for (const auto& v : Verts(box))
    EXPECT_EQ(v.color, v.position.y > 50 ? g->topColor : g->bottomColor);
  EXPECT_EQ(g->CenterColor(g->bottomColor, g->topColor, 0.5f), (Color32{100, 50, 25, 255}));
  EXPECT_EQ(g->CenterColor(g->bottomColor, g->topColor, 0.25f), (Color32{50, 25, 12, 255}));
  g->center = 0;
  EXPECT_EQ(g->CenterColor(g->bottomColor, g->topColor, 1), g->bottomColor);
  g->center = 1;
  EXPECT_EQ(g->CenterColor(g->bottomColor, g->topColor, 0), g->topColor);
  // A flat mesh: all bottom colour, nothing undefined.
  g->center = 0.5f;
  auto* flat = MakeImage({0, 0, 100, 0});
  flat->gameObject()->AddComponent<game::TextGradient>()->bottomColor = {9, 9, 9, 255};
  Frames(1);
  for (const auto& v : Verts(flat)) EXPECT_EQ(v.color, (Color32{9, 9, 9, 255}));
}

TEST_F(TextMeshEffectsTest, MultiKeyGradientCutsEachGlyphAtItsKeys) {
  auto* t = MakeText("AB");
  auto* g = t->gameObject()->AddComponent<game::TextGradientMultiply>();
  Frames(1);
  EXPECT_EQ(Verts(t).size(), 8u);  // fewer than two keys: the text stays as it was
  g->gradientColor.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}, {{0, 1, 0, 1}, 0.3f}};
  t->SetVerticesDirty();
  Frames(1);
  const auto& v = Verts(t);
  ASSERT_EQ(v.size(), 2u * 12);
  const auto& quad = t->cachedTextGenerator().quads()[0];
  const float top = quad.corners[0].y, bottom = quad.corners[3].y;
  // Strip one: the top edge red, the cut 30 % down green; strip two from the cut to the
  // bottom, blue.
  EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_NEAR(v[2].position.y, top + (bottom - top) * 0.3f, 1e-3);
  EXPECT_EQ(v[2].color, (Color32{0, 255, 0, 255}));
  EXPECT_NEAR(v[6].position.y, v[2].position.y, 1e-3);
  EXPECT_NEAR(v[8].position.y, bottom, 1e-3);
  EXPECT_EQ(v[8].color, (Color32{0, 0, 255, 255}));
  EXPECT_NEAR(v[2].uv0.y, 0.7f, 1e-5);  // the glyph picture is cut with it
  EXPECT_EQ(v[2].uv1, v[0].uv1);
  EXPECT_EQ(game::TextGradientMultiply::Multiply({255, 255, 255, 255}, {255, 255, 255, 255}),
            (Color32{254, 254, 254, 254}));
  // Multiplied by the text's own colour.
  t->SetColor({1, 1, 1, 0.5f});
  g->isMultiplyTextColor = true;
  t->SetVerticesDirty();
  Frames(1);
  EXPECT_EQ(Verts(t)[0].color, (Color32{254, 0, 0, 127}));
}

TEST_F(TextMeshEffectsTest, TiltedGradientRunsAcrossTheWholeMesh) {
  auto* box = MakeImage({0, 0, 100, 100});
  auto* g = box->gameObject()->AddComponent<game::TextGradientMultiplyTilt>();
  g->gradientColor.colorKeys = {{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}};
  Frames(1);
  EXPECT_FLOAT_EQ(g->totalDistance, std::sqrt(2.0f) * 100);
  for (const auto& v : Verts(box)) {
    const bool lowerLeft = v.position.x == 0 && v.position.y == 0;
    const bool upperRight = v.position.x == 100 && v.position.y == 100;
    // The far corners at the ends; the other two half the diagonal away from the line.
    const float want = lowerLeft ? 0 : (upperRight ? 255 : 127.5f);
    EXPECT_NEAR(v.color.r, want, 1) << v.position.x << "," << v.position.y;
  }
  // A mesh of one point: ratio 0, nothing undefined.
  auto* dot = MakeImage({5, 5, 0, 0});
  dot->gameObject()->AddComponent<game::TextGradientMultiplyTilt>();
  Frames(1);
  auto* tilt = dot->GetComponent<game::TextGradientMultiplyTilt>();
  EXPECT_EQ(tilt->GetRadio({5, 5}), 0);
}

TEST_F(TextMeshEffectsTest, OutlinePassesStackBehindTheText) {
  auto* t = MakeText("Ab");
  t->SetColor({1, 1, 1, 128.0f / 255});
  auto* o = t->gameObject()->AddComponent<game::TextOutline>();
  o->SetEffectDistance({800, -1000});
  EXPECT_EQ(o->effectDistance(), (Vec2{600, -600}));
  o->SetEffectDistance({2, -3});
  o->SetEffectColor({1, 0, 0, 1});
  Frames(1);
  const auto& v = Verts(t);
  const size_t n = 12;  // two glyphs as a stream
  ASSERT_EQ(v.size(), 9 * n);
  const std::vector<Vec2> offsets = {{2, -3}, {2, 3},  {-2, -3}, {-2, 3},
                                     {2, 0},  {-2, 0}, {0, -3},  {0, 3}};
  for (size_t p = 0; p < 8; ++p) {
    EXPECT_FLOAT_EQ(v[p * n].position.x - v[8 * n].position.x, offsets[p].x) << p;
    EXPECT_FLOAT_EQ(v[p * n].position.y - v[8 * n].position.y, offsets[p].y) << p;
    EXPECT_EQ(v[p * n].color, (Color32{255, 0, 0, 128}));
  }
  EXPECT_EQ(v[8 * n].color.r, 255);  // the text itself, last
  EXPECT_EQ(v[8 * n].color.g, 255);
  // Best fit with a maximum of 1: unscaled, never undefined.
  t->SetResizeTextForBestFit(true);
  t->SetResizeTextMaxSize(1);
  Frames(1);
  EXPECT_FLOAT_EQ(Verts(t)[0].position.x - Verts(t)[8 * n].position.x, 2);
}

TEST_F(TextMeshEffectsTest, CircleBendsGlyphsAlongTheRadius) {
  auto* box = MakeImage({90, -10, 20, 20});  // centred at x = 100, y = 0
  auto* c = box->gameObject()->AddComponent<game::CircleText>();
  Frames(1);
  const auto& v = Verts(box);
  const Vec2 centre = Centre(v, 0, 4);
  EXPECT_NEAR(centre.x, 84.147f, 1e-2);
  EXPECT_NEAR(centre.y, -45.97f, 1e-2);
  // Image vertices: bottom-left then top-left; the left edge turned by about -57.3 degrees.
  const float angle =
      std::atan2(v[1].position.y - v[0].position.y, v[1].position.x - v[0].position.x) *
      engine::kRad2Deg;
  EXPECT_NEAR(angle, 90 - 57.2958f, 1e-2);
  // Radius 0: straight.
  c->radius = 0;
  box->SetVerticesDirty();
  Frames(1);
  EXPECT_NEAR(Centre(Verts(box), 0, 4).x, 100, 1e-3);
  // A glyph at x = 0 stays where it was.
  auto* middle = MakeImage({-10, -10, 20, 20});
  middle->gameObject()->AddComponent<game::CircleText>();
  Frames(1);
  EXPECT_NEAR(Centre(Verts(middle), 0, 4).x, 0, 1e-3);
  EXPECT_NEAR(Centre(Verts(middle), 0, 4).y, 0, 1e-3);
}

}  // namespace
