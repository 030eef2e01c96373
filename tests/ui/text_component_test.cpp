// The interface text: glyph mesh rebuilt once a frame, modifiers through the character map,
// layout sizes and the canvas scale.

#include <gtest/gtest.h>

#include "engine/ui/layout_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/vertex_helper.h"
#include "tests/ui/ui_fixture.h"

namespace {

using namespace engine;

// Paints the glyph of one character through the text's character-to-quad map.
class PaintCharacter : public Component, public IMeshModifier {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    ++calls;
    auto* text = GetComponent<Text>();
    const auto& chars = text->cachedTextGenerator().characters();
    if (index >= static_cast<int32_t>(chars.size()) || chars[index].quad < 0) return;
    for (int k = 0; k < 4; ++k) {
      UIVertex v;
      vh.PopulateUIVertex(v, chars[index].quad * 4 + k);
      v.color = Color32(255, 0, 0, 255);
      vh.SetUIVertex(v, chars[index].quad * 4 + k);
    }
  }
  int32_t index = 0;
  int calls = 0;
};

class TextComponentTest : public testing_support::UiTest {
 protected:
  Text* MakeText(const std::string& s, Vec2 size = {400, 100}) {
    canvas = MakeCanvas();
    auto* rt = MakeRect(canvas, "Label", {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText(s);
    return t;
  }
  GameObject* canvas = nullptr;
};

TEST_F(TextComponentTest, MeshHasOneQuadPerVisibleCharacterRebuiltInTheFrame) {
  Text* t = MakeText("Hi you");
  EXPECT_TRUE(t->mesh().vertices.empty());  // not before the layout phase
  Frames(1);
  const UIMesh& m = t->mesh();
  ASSERT_EQ(m.vertices.size(), 20u);
  ASSERT_EQ(m.indices.size(), 30u);
  // Triangles TL-TR-BR and BR-BL-TL.
  EXPECT_EQ(std::vector<int32_t>(m.indices.begin(), m.indices.begin() + 6),
            (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
  const auto& gen = t->cachedTextGenerator();
  ASSERT_EQ(gen.quads().size(), 5u);
  const float ppu = t->pixelsPerUnit();
  for (size_t q = 0; q < 5; ++q)
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(m.vertices[q * 4 + k].position.x, gen.quads()[q].corners[k].x / ppu);
      EXPECT_FLOAT_EQ(m.vertices[q * 4 + k].position.y, gen.quads()[q].corners[k].y / ppu);
    }
  EXPECT_EQ(m.vertices[0].uv0, (Vec4{0, 1, 0, 0}));
  EXPECT_EQ(m.vertices[0].uv1.x, static_cast<float>(U'H'));

  // A change rebuilds in the next frame only.
  t->SetText("Hi");
  EXPECT_EQ(t->mesh().vertices.size(), 20u);
  Frames(1);
  EXPECT_EQ(t->mesh().vertices.size(), 8u);
  // Colour reaches the vertices.
  t->SetColor(Color(0, 0, 1, 1));
  Frames(1);
  EXPECT_EQ(t->mesh().vertices[0].color, Color32(0, 0, 255, 255));
}

TEST_F(TextComponentTest, ModifiersEditTheMeshThroughTheCharacterMap) {
  Text* t = MakeText("a b");
  auto* paint = t->gameObject()->AddComponent<PaintCharacter>();
  paint->index = 2;  // "b": quad 1, after the space that has none
  Frames(1);
  ASSERT_EQ(t->mesh().vertices.size(), 8u);
  EXPECT_EQ(t->mesh().vertices[4].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(t->mesh().vertices[0].color, Color32(255, 255, 255, 255));
  int calls = paint->calls;
  Frames(2);  // nothing changed: no rebuild
  EXPECT_EQ(paint->calls, calls);
  // The line starts are there too, for wrapped text.
  t->rectTransform()->SetSizeDelta({t->cachedTextGenerator().lines()[0].width / 2, 100});
  Frames(1);
  EXPECT_GT(paint->calls, calls);
  ASSERT_EQ(t->cachedTextGenerator().lineCount(), 2);
  EXPECT_EQ(t->cachedTextGenerator().lines()[1].startCharIdx, 2);
}

TEST_F(TextComponentTest, PreferredSizesForLayout) {
  Text* t = MakeText("ab cd");
  TextGenerator g;
  auto s = t->GetGenerationSettings({0, 0});
  EXPECT_NEAR(t->preferredWidth(), g.GetPreferredWidth("ab cd", s) / t->pixelsPerUnit(), 1e-4f);
  EXPECT_NEAR(LayoutUtility::GetPreferredWidth(t->rectTransform()), t->preferredWidth(), 1e-4f);
  float oneLine = t->preferredHeight();
  t->rectTransform()->SetSizeDelta({t->preferredWidth() * 0.7f, 100});
  EXPECT_NEAR(t->preferredHeight(), oneLine * 2, 1e-3f);
}

TEST_F(TextComponentTest, CanvasScaleSetsThePixelSize) {
  SetScreen(2160, 3840);
  Text* t = MakeText("x");
  Frames(1);
  EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 2);
  EXPECT_EQ(t->cachedTextGenerator().fontSizeUsedForBestFit(), 40);
  // Positions stay in interface units: about the size of the same glyph at scale 1.
  float w2 = t->mesh().vertices[1].position.x - t->mesh().vertices[0].position.x;
  EXPECT_NEAR(w2, t->font()->Glyph(U'x', 40).width / 2, 1e-3f);
}

TEST_F(TextComponentTest, NoFontDrawsNothing) {
  Text* t = MakeText("abc");
  t->SetFont(nullptr);
  Frames(1);
  EXPECT_TRUE(t->mesh().vertices.empty());
  EXPECT_EQ(t->preferredWidth(), 0);
  t->SetFont(Fonts::Default());
  Frames(1);
  EXPECT_EQ(t->mesh().vertices.size(), 12u);
}

}  // namespace
