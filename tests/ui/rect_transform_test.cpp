/*
 * Checks the arithmetic that ties anchors, pivot, size and offsets to a rectangle's local
 * position, and the conversion between screen points and local points. The first tests build
 * parent and child rectangles without a canvas, change one property, and read the others that must
 * follow. Probe components count the size-change callbacks. The later tests put a box on an
 * overlay or camera canvas and convert points both ways. Parents are centred on the origin, so a
 * 400 x 200 parent runs from (-200, -100) to (200, 100).
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/screen_camera.h"
#include "tests/ui/ui_fixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

class RectTransformTest : public testing_support::UiTest {};

// Counts size-change callbacks, so that a test can tell a resize from a mere move and spot
// repeated calls.
class DimensionsProbe : public engine::Component, public engine::IRectTransformDimensionsListener {
 public:
  int calls = 0;
  void OnRectTransformDimensionsChange() override { ++calls; }
};

// Compares both parts within 0.001. The do/while form makes it one statement that needs its
// semicolon, also under an if. The first argument is evaluated twice, so pass nothing with side
// effects.
#define EXPECT_VEC2(a, bx, by)    \
  do {                            \
    EXPECT_NEAR((a).x, bx, 1e-3); \
    EXPECT_NEAR((a).y, by, 1e-3); \
  } while (0)

TEST_F(RectTransformTest, AnchorsPivotAndSize) {
  auto* parent = MakeRect(nullptr, "P", {0, 0}, {400, 200});
  auto* child = MakeRect(parent->gameObject(), "C", {0, 0}, {100, 50});
  // Anchored to the parent's top-right corner, pivot at its own top-right.
  child->SetAnchorMin({1, 1});
  child->SetAnchorMax({1, 1});
  child->SetPivot({1, 1});
  child->SetAnchoredPosition({-10, -20});
  // The parent's top-right corner is (200, 100); adding (-10, -20) gives the pivot's position.
  EXPECT_VEC2(child->localPosition(), 190, 80);
  Rect r = child->rect();
  // The rectangle is measured from the pivot. With the pivot at the top-right corner it lies
  // wholly on the negative side.
  EXPECT_VEC2(r.min(), -100, -50);
  EXPECT_VEC2(r.size(), 100, 50);

  // Stretched along x with offsets.
  child->SetAnchorMin({0, 0.5f});
  child->SetAnchorMax({1, 0.5f});
  child->SetPivot({0.5f, 0.5f});
  // On a stretched axis the size is relative to the anchors: 400 - 40 = 360 wide. With the pivot
  // in the middle, the offsets are the position plus and minus half of -40: 10 + 20 = 30 on the
  // left and 10 - 20 = -10 on the right.
  child->SetSizeDelta({-40, 30});
  child->SetAnchoredPosition({10, 0});
  EXPECT_NEAR(child->rect().width, 360, 1e-3);
  EXPECT_VEC2(child->offsetMin(), 30, -15);
  EXPECT_VEC2(child->offsetMax(), -10, 15);
  child->SetOffsetMax({-50, 15});  // right edge in by 40 more
  EXPECT_NEAR(child->rect().width, 320, 1e-3);
  EXPECT_VEC2(child->offsetMin(), 30, -15);
  // Moving one edge must leave the opposite one alone, so size and position change together: the
  // size becomes -50 - 30 = -80, and the position 30 + 0.5 * -80 = -10.
  EXPECT_VEC2(child->anchoredPosition(), -10, 0);
  child->SetOffsetMin({30, -45});  // bottom edge down by 30
  // The top offset stays at 15 and the bottom goes to -45, which makes 60.
  EXPECT_NEAR(child->rect().height, 60, 1e-3);
  EXPECT_VEC2(child->offsetMax(), -50, 15);
}

TEST_F(RectTransformTest, ChildrenKeepAnchoredPositionWhenParentResizes) {
  auto* parent = MakeRect(nullptr, "P", {0, 0}, {400, 200});
  auto* child = MakeRect(parent->gameObject(), "C", {0, 0}, {0, 0});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetSizeDelta({-20, -20});
  auto* corner = MakeRect(parent->gameObject(), "K", {0, 0}, {10, 10});
  corner->SetAnchorMin({1, 0});
  corner->SetAnchorMax({1, 0});
  corner->SetAnchoredPosition({-5, 5});
  // The probes are added after the setup, so they count only what the parent's resize causes.
  auto* probe = child->gameObject()->AddComponent<DimensionsProbe>();
  auto* cornerProbe = corner->gameObject()->AddComponent<DimensionsProbe>();

  parent->SetSizeDelta({600, 300});
  EXPECT_NEAR(child->rect().width, 580, 1e-3);
  EXPECT_NEAR(child->rect().height, 280, 1e-3);
  // Width and height both change, but the listener hears of it once.
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(cornerProbe->calls, 0);  // fixed size: moved, not resized
  EXPECT_VEC2(corner->anchoredPosition(), -5, 5);
  // The bottom-right corner is now (300, -150); adding the unchanged (-5, 5) gives this point.
  EXPECT_VEC2(corner->localPosition(), 295, -145);
}

TEST_F(RectTransformTest, LocalPositionIsTheTruth) {
  auto* parent = MakeRect(nullptr, "P", {0, 0}, {400, 200});
  auto* child = MakeRect(parent->gameObject(), "C", {0, 0}, {50, 50});
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  child->SetLocalPosition({-100, 50, 0});  // what a tween does
  // The anchored position is derived back from the local one: the anchor is at (-200, 100), and
  // (-100, 50) minus that is (100, -50).
  EXPECT_VEC2(child->anchoredPosition(), 100, -50);
}

TEST_F(RectTransformTest, InsetFromEdgesAndSizeWithAnchors) {
  auto* parent = MakeRect(nullptr, "P", {0, 0}, {400, 200});
  auto* child = MakeRect(parent->gameObject(), "C", {0, 0}, {50, 50});
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 60);
  auto c = child->GetWorldCorners();
  // Left is -200 + 20 = -180 and top is 100 - 10 = 90; the sizes 60 and 40 then give the opposite
  // edges. The parent sits at the origin, so world and parent coordinates agree.
  EXPECT_NEAR(c[1].x, -180, 1e-3);  // top-left corner
  EXPECT_NEAR(c[1].y, 90, 1e-3);
  EXPECT_NEAR(c[3].x, -120, 1e-3);  // bottom-right corner
  EXPECT_NEAR(c[3].y, 50, 1e-3);
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
  EXPECT_NEAR(child->GetWorldCorners()[2].x, 200, 1e-3);

  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({0.5f, 1});
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  EXPECT_NEAR(child->rect().width, 150, 1e-3);
  // The anchors span half of 400, which is 200, so a width of 150 needs a size delta of -50.
  EXPECT_NEAR(child->sizeDelta().x, -50, 1e-3);
}

TEST_F(RectTransformTest, ReparentFollowsTheNewParentsRect) {
  auto* a = MakeRect(nullptr, "A", {0, 0}, {100, 100});
  auto* b = MakeRect(nullptr, "B", {0, 0}, {300, 100});
  auto* child = MakeRect(a->gameObject(), "C", {0, 0}, {0, 0});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  auto* probe = child->gameObject()->AddComponent<DimensionsProbe>();
  // The false keeps the local layout values instead of the world position, so the stretched child
  // takes the new parent's width.
  child->SetParent(b, false);
  EXPECT_NEAR(child->rect().width, 300, 1e-3);
  EXPECT_EQ(probe->calls, 1);
}

TEST_F(RectTransformTest, ScreenPointsThroughAnOverlayCanvas) {
  // Set before the canvas is made, so that the canvas is scaled for this screen.
  SetScreen(540, 960);  // half the reference: scale 0.5
  auto* canvas = MakeCanvas();
  auto* box = MakeRect(canvas, "Box", {100, 200}, {200, 100});
  // The canvas is 1080 x 1920 units on a 540 x 960 screen; the box's centre sits at
  // (540 + 100, 960 + 200) units = (320, 580) pixels.
  Vec2 local;
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {320, 580},
                                                                               nullptr, local));
  EXPECT_VEC2(local, 0, 0);
  // At scale 0.5 the box reaches 50 pixels to each side and 25 up and down. x 370 is exactly the
  // right edge and counts as inside, 604 is just below the top at 605, and 372 below is out.
  EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(box, {370, 604}, nullptr));
  EXPECT_FALSE(
      engine::RectTransformUtility::RectangleContainsScreenPoint(box, {372, 580}, nullptr));
  Vec2 s = engine::RectTransformUtility::WorldToScreenPoint(nullptr, box->position());
  EXPECT_VEC2(s, 320, 580);
}

TEST_F(RectTransformTest, ScreenPointsThroughACameraCanvas) {
  auto* camGo = engine::GameObject::Create("UICamera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->orthographicSize = 9.6f;  // 100 pixels per world unit on a 1920-pixel screen
  auto* canvasGo = MakeCanvas();
  auto* canvas = canvasGo->GetComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 10;
  canvas->UpdateRootRect();
  auto* box = MakeRect(canvasGo, "Box", {-540 + 50, 0}, {100, 100});
  // One canvas unit is one pixel here, and a pixel is 1 / 100 of a world unit.
  EXPECT_NEAR(canvasGo->transform()->localScale().x, 0.01f, 1e-5);
  Vec2 s = engine::RectTransformUtility::WorldToScreenPoint(cam, box->position());
  // The box's centre is 490 left of the middle: 540 - 490 = 50.
  EXPECT_VEC2(s, 50, 960);
  Vec2 local;
  ASSERT_TRUE(
      engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {60, 970}, cam, local));
  // The point is 10 pixels right of and above the centre, and scale and camera must cancel out to
  // give 10 units.
  EXPECT_VEC2(local, 10, 10);
}

TEST_F(RectTransformTest, PixelSnappingOnPixelPerfectCanvas) {
  SetScreen(540, 960);
  auto* canvasGo = MakeCanvas();
  auto* canvas = canvasGo->GetComponent<engine::Canvas>();
  // The box is centred, so its pivot already lies on the whole pixel (270, 480) and only the
  // offset of the point is rounded.
  auto* box = MakeRect(canvasGo, "Box", {0, 0}, {100, 100});
  Vec2 p{10.7f, 3.3f};  // 5.35 and 1.65 pixels from the centre pixel 480
  EXPECT_EQ(engine::RectTransformUtility::PixelAdjustPoint(p, box, canvas), p);  // off: as is
  canvas->pixelPerfect = true;
  Vec2 q = engine::RectTransformUtility::PixelAdjustPoint(p, box, canvas);
  EXPECT_VEC2(q, 10, 4);  // 5 and 2 whole pixels = 10 and 4 units
}

}  // namespace
