/*
 * Checks button, toggle, slider and image components on a canvas, from input or setter through to
 * the visible result. The fixture builds an event system and a canvas first, and a test adds its
 * controls under that canvas. The interactive controls get pointer input at screen points made by
 * At(), then their state, tint or listener records are read. The image tests change properties,
 * run a frame so that the mesh is rebuilt, and measure its vertices and indices. The frame between
 * change and check matters: SetColor, for one, leaves the image dirty until then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

using engine::Image;
using engine::Vec2;

namespace {

class ControlsTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeEventSystem();
    canvas = MakeCanvas();
  }
  // Turns an offset from the canvas centre into a screen point, assuming a 1080 x 1920 screen with
  // one canvas unit per pixel: At(-200, 0) is (340, 960).
  static Vec2 At(float x, float y) { return {540 + x, 960 + y}; }
  engine::GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonTintFollowsItsState) {
  auto* go = MakeRect(canvas, "Button", {0, 0}, {200, 100})->gameObject();
  auto* img = go->AddComponent<Image>();
  auto* b = go->AddComponent<engine::Button>();
  Frames(1);
  // The button was given no target graphic, so it has to find the Image on its own object by
  // itself.
  EXPECT_EQ(b->targetGraphic.Get(), img);
  EXPECT_EQ(img->tintColor(), b->colors.normalColor);
  engine::InputDriver::Press(At(0, 0));
  Frames(1);
  EXPECT_EQ(b->currentSelectionState(), engine::Selectable::SelectionState::Pressed);
  EXPECT_EQ(img->tintColor(), b->colors.pressedColor);
  engine::InputDriver::Release(At(0, 0));
  Frames(1);
  // The release does not return the button to its normal state: having been pressed, it stays
  // selected.
  EXPECT_EQ(b->currentSelectionState(), engine::Selectable::SelectionState::Selected);
  // A group above that stops interaction shows the disabled tint at the next pass.
  canvas->AddComponent<engine::CanvasGroup>()->interactable = false;
  Frames(1);
  EXPECT_EQ(img->tintColor(), b->colors.disabledColor);
  EXPECT_FALSE(b->IsInteractable());
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
  auto* groupGo = MakeBox(canvas, "Tabs", {0, 0}, {600, 100});
  auto* group = groupGo->AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> tabs;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    // Centres fall at -200, 0 and 200. With a width of 150 the last tab covers 125 to 275, so a
    // tap at 200 can only land on Tab2.
    auto* go = MakeBox(groupGo, "Tab" + std::to_string(i), {-200.0f + 200 * i, 0}, {150, 100});
    auto* t = go->AddComponent<engine::Toggle>();
    t->SetGroup(group);
    // The index is captured by value because the loop variable changes; the vector is captured by
    // reference so that the counts reach the test.
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    tabs.push_back(t);
  }
  Frames(1);  // the group turns the first one on at start
  EXPECT_TRUE(tabs[0]->isOn());
  ui.Tap(At(200, 0));
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_TRUE(tabs[2]->isOn());
  // One tap gives one notification, even though the group also switches another tab off in
  // response.
  EXPECT_EQ(changes[2], 1);
  ui.Tap(At(200, 0));  // tapping the one that is on cannot turn the group off
  EXPECT_TRUE(tabs[2]->isOn());
  // The same tap that was refused above now goes through, which shows that only this flag held the
  // last tab on.
  group->allowSwitchOff = true;
  ui.Tap(At(200, 0));
  EXPECT_FALSE(tabs[2]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderValueClampsRoundsAndFollowsTheDrag) {
  auto* go = MakeBox(canvas, "Slider", {0, 0}, {400, 40});
  // The fill starts with no size of its own; the slider shows its value by moving the fill's
  // anchors.
  auto* fill = MakeRect(go, "Fill", {0, 0}, {0, 0});
  auto* area = MakeRect(go, "HandleArea", {0, 0}, {400, 40});
  auto* handle = MakeBox(area->gameObject(), "Handle", {0, 0}, {20, 40});
  auto* s = go->AddComponent<engine::Slider>();
  s->fillRect = fill;
  s->handleRect = handle->GetComponent<engine::RectTransform>();
  s->SetMaxValue(10);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // 25 is above the maximum, so the slider stores 10 and reports 10, not the value asked for.
  s->SetValue(25);
  EXPECT_EQ(s->value(), 10);
  s->SetWholeNumbers(true);
  s->SetValue(3.4f);
  EXPECT_EQ(s->value(), 3);
  // The fill's right anchor is the value as a fraction of the range: 3 / 10 = 0.3.
  EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-5);
  s->SetValueWithoutNotify(7);
  // Neither the silent set to 7 nor switching to whole numbers while at 10 adds an entry.
  EXPECT_EQ(seen, (std::vector<float>{10, 3}));

  // Pressing at three quarters of the area sets 7.5, rounded to 8.
  ui.Tap(At(100, 0));
  EXPECT_EQ(s->value(), 8);
  // The area spans -200 to 200, so the drag ends on its left edge, a fraction of 0 and the lowest
  // value.
  ui.Drag(At(100, 0), At(-200, 0), 3);
  EXPECT_EQ(s->value(), 0);
}

TEST_F(ControlsTest, ImageNativeSizeSlicesAndFills) {
  auto tex = std::make_shared<engine::Texture2D>();
  tex->name = "atlas";
  tex->width = 256;
  tex->height = 256;
  // The sprite covers only a 64 x 32 corner of the 256 x 256 texture, so texture coordinates must
  // come from the sprite's rectangle and not from the whole texture.
  auto sprite = engine::Sprite::Create("panel", tex, engine::Rect{0, 0, 64, 32}, {0.5f, 0.5f}, 100,
                                       engine::Vec4{8, 8, 8, 8});
  auto* go = MakeRect(canvas, "Img", {0, 0}, {10, 10})->gameObject();
  auto* img = go->AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vec2{64, 32}));
  Frames(1);
  EXPECT_EQ(img->mesh().vertices.size(), 4u);
  // Vertex 2 is the corner opposite vertex 0, at the sprite's right edge: 64 / 256 = 0.25.
  EXPECT_NEAR(img->mesh().vertices[2].uv0.x, 0.25f, 1e-6);

  img->rectTransform()->SetSizeDelta({200, 100});
  img->SetType(Image::Type::Sliced);
  Frames(1);
  // Three columns by three rows give nine quads. Neighbours do not share vertices, so each quad
  // has four of its own and six indices for two triangles.
  EXPECT_EQ(img->mesh().vertices.size(), 9u * 4);
  EXPECT_EQ(img->mesh().indices.size(), 9u * 6);
  img->SetFillCenter(false);
  Frames(1);
  EXPECT_EQ(img->mesh().vertices.size(), 8u * 4);

  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(0.25f);
  Frames(1);
  float maxX = -1e9f;
  for (auto& v : img->mesh().vertices) maxX = std::max(maxX, v.position.x);
  // The rectangle runs from -100 to 100; a quarter of its 200 width is 50, so the fill stops at
  // -50.
  EXPECT_NEAR(maxX, -100 + 50, 1e-3);
  img->SetFillMethod(Image::FillMethod::Radial360);
  img->SetFillAmount(0.5f);
  Frames(1);
  // Half a turn clockwise from the bottom: the left half, fanned from the centre.
  float area = 0;
  auto& m = img->mesh();
  // Writing the bound as t + 2 < size keeps an empty index list from wrapping around, as size() -
  // 2 would on an unsigned type.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    auto a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
         c = m.vertices[m.indices[t + 2]].position;
    // Half the cross product of two sides is the triangle's area, and fabs makes the winding
    // irrelevant. Overlapping triangles would be counted twice and push the sum over 10000.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  EXPECT_NEAR(area, 200 * 100 / 2.0f, 1e-1);
  for (auto& v : m.vertices) EXPECT_LE(v.position.x, 1e-3);
  // An amount of zero produces no geometry at all, not quads of zero width.
  img->SetFillAmount(0);
  Frames(1);
  EXPECT_TRUE(img->mesh().vertices.empty());
}

// Borders that add up to more than the rectangle shrink together, in proportion, and meet
// on one line: the parts tile the rectangle exactly and each shows its whole border picture.
TEST_F(ControlsTest, SlicedBordersTooBigForTheRectangleShrinkTogetherAndMeet) {
  auto tex = std::make_shared<engine::Texture2D>();
  tex->width = 128;
  tex->height = 128;
  // Left 30, bottom 36, right 10, top 60 pixels: 40 across, 96 up.
  auto sprite = engine::Sprite::Create("card", tex, engine::Rect{0, 0, 64, 128}, {0.5f, 0.5f}, 100,
                                       engine::Vec4{30, 36, 10, 60});
  struct Case {
    const char* name;
    Vec2 size;
    std::vector<float> xs, ys;  // the edges of the parts, rectangle centred on 0
    // Quads expected in the mesh: the gaps between x edges times the gaps between y edges. Three x
    // edges and four y edges give 2 * 3 = 6.
    size_t parts;
  };
  // Each axis shrinks separately. At width 20 the 40 pixels of side borders scale by 0.5 to 15 and
  // 5, meeting at -10 + 15 = 5. At height 90 the 96 pixels scale by 0.9375, so the bottom one is
  // 33.75 and the line is -45 + 33.75 = -11.25. An axis with enough room keeps full borders, as in
  // -100 + 30 = -70.
  const Case cases[] = {
      {"too narrow", {20, 200}, {-10, 5, 10}, {-100, -64, 40, 100}, 6},
      {"too low", {200, 90}, {-100, -70, 90, 100}, {-45, -11.25f, 45}, 6},
      {"both", {20, 48}, {-10, 5, 10}, {-24, -6, 24}, 4},
      {"fits", {200, 200}, {-100, -70, 90, 100}, {-100, -64, 40, 100}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = MakeRect(canvas, "Card", {0, 0}, c.size)->gameObject();
    auto* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    Frames(1);
    const auto& verts = img->mesh().vertices;
    // An ASSERT, because the loop below steps through the vertices four at a time and would read
    // past the end of an incomplete quad.
    ASSERT_EQ(verts.size(), c.parts * 4);
    std::vector<float> xs, ys;
    float area = 0;
    for (size_t q = 0; q < verts.size(); q += 4) {
      const auto lo = verts[q].position, hi = verts[q + 2].position;
      // Where borders meet, the middle column or row has no extent; it must be left out rather
      // than emitted as an empty quad.
      EXPECT_GT(hi.x - lo.x, 0);
      EXPECT_GT(hi.y - lo.y, 0);
      area += (hi.x - lo.x) * (hi.y - lo.y);
      // Edges are compared exactly on purpose. Two parts whose shared edge differed in the last
      // bit would add two entries and fail the count below.
      for (float x : {lo.x, hi.x})
        if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
      for (float y : {lo.y, hi.y})
        if (std::find(ys.begin(), ys.end(), y) == ys.end()) ys.push_back(y);
      // A part on the left of the meeting line shows the left border's picture, and so on.
      if (lo.x == -c.size.x / 2) {
        EXPECT_NEAR(verts[q + 2].uv0.x, 30.0f / 128, 1e-6);
      }
      if (hi.x == c.size.x / 2) {
        // The right border begins 10 pixels before the sprite's right edge: 64 - 10 = 54. The
        // squeezed part still shows all of it.
        EXPECT_NEAR(verts[q].uv0.x, 54.0f / 128, 1e-6);
      }
      if (lo.y == -c.size.y / 2) {
        EXPECT_NEAR(verts[q + 2].uv0.y, 36.0f / 128, 1e-6);
      }
      if (hi.y == c.size.y / 2) {
        // The top border begins at 128 - 60 = 68 pixels.
        EXPECT_NEAR(verts[q].uv0.y, 68.0f / 128, 1e-6);
      }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // The meeting line is one exact value on both sides: no sliver between the parts.
    ASSERT_EQ(xs.size(), c.xs.size());
    ASSERT_EQ(ys.size(), c.ys.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-4) << i;
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-4) << i;
    EXPECT_NEAR(area, c.size.x * c.size.y, 1e-2);
    // Removes this card and runs a frame so that the next case starts without it on the canvas.
    engine::Destroy(go);
    Frames(1);
  }
}

TEST_F(ControlsTest, MeshModifiersEditEveryRebuild) {
  struct Lift : engine::Component, engine::IMeshModifier {
    void ModifyMesh(engine::VertexHelper& vh) override {
      engine::UIVertex v;
      for (int i = 0; i < vh.currentVertCount(); ++i) {
        // The vertex is read into a local and changed there, so it has to be written back with
        // SetUIVertex to take effect.
        vh.PopulateUIVertex(v, i);
        v.position.y += 5;
        vh.SetUIVertex(v, i);
      }
    }
  };
  auto* go = MakeRect(canvas, "Img", {0, 0}, {10, 10})->gameObject();
  auto* img = go->AddComponent<Image>();
  go->AddComponent<Lift>();
  Frames(1);
  EXPECT_NEAR(img->mesh().vertices[0].position.y, 0, 1e-4);  // -5 + 5
  img->SetColor({1, 0, 0, 1});
  EXPECT_TRUE(img->IsDirty());
  Frames(1);
  EXPECT_FALSE(img->IsDirty());
  EXPECT_EQ(img->mesh().vertices[0].color, (engine::Color32{255, 0, 0, 255}));
  // Still 0 and not 5: the rebuild starts from fresh geometry, so the lift is applied once per
  // rebuild and does not pile up.
  EXPECT_NEAR(img->mesh().vertices[0].position.y, 0, 1e-4);
}

}  // namespace
