/*
 * Checks how the root canvas fits the screen, where anchored elements land in pixels, and how
 * nested canvas groups combine. The layout tests set a screen size, build a canvas and step a
 * frame before reading results, because scale and rectangles are worked out during the frame. The
 * group test steps no frames: its combined values are read straight after each change.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/ui/ui_fixture.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::Vec2;

namespace {

class CanvasTest : public testing_support::UiTest {};

// The screen size is in pixels and the canvas size in canvas units, which is pixels divided by the
// scale.
struct ScreenCase {
  int w, h;
  float scale, canvasW, canvasH;
};

TEST_F(CanvasTest, ScalerKeepsTheReferenceOnScreen) {
  // The scale is the smaller of width / 1080 and height / 1920, so the whole reference area fits.
  // For 1536x2048 these are 1.422 and 1.067; the height wins, and 1536 / 1.067 gives a canvas 1440
  // units wide.
  const ScreenCase cases[] = {
      {1080, 1920, 1.0f, 1080, 1920},            // exactly 9:16
      {1080, 2340, 1.0f, 1080, 2340},            // narrower: width matched
      {1440, 2560, 4.0f / 3, 1080, 1920},        // 9:16 at a larger size
      {720, 1600, 2.0f / 3, 1080, 2400},         // narrower, smaller
      {1536, 2048, 1536.0f / 1440, 1440, 1920},  // wider: height matched
      {1920, 1080, 0.5625f, 3413.33f, 1920},     // landscape: height matched
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt().Reset();
    SetScreen(c.w, c.h);
    auto* go = MakeCanvas();
    auto* canvas = go->GetComponent<engine::Canvas>();
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    auto r = canvas->rectTransform()->rect();
    EXPECT_NEAR(r.width, c.canvasW, 0.05);
    EXPECT_NEAR(r.height, c.canvasH, 0.05);
  }
}

TEST_F(CanvasTest, AnchoredElementsOnThreeScreens) {
  // A top bar stretched across the top, 150 units high; a button 80 units in from the
  // bottom-right corner. Their screen pixels follow the scale.
  struct Case {
    int w, h;
    float barBottomPx, buttonXPx, buttonYPx;
  };
  const Case cases[] = {
      {1080, 1920, 1920 - 150, 1080 - 80, 80},
      {1080, 2340, 2340 - 150, 1080 - 80, 80},
      {1440, 2560, 2560 - 200, 1440 - 80 * 4.0f / 3, 80 * 4.0f / 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt().Reset();
    SetScreen(c.w, c.h);
    auto* canvas = MakeCanvas();
    // Once the anchors span the full width, the width of 0 means no difference from the parent, so
    // the bar is as wide as the canvas.
    auto* bar = MakeRect(canvas, "Bar", {0, 0}, {0, 150});
    bar->SetAnchorMin({0, 1});
    bar->SetAnchorMax({1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, 0});
    auto* button = MakeRect(canvas, "Button", {-80, 80}, {100, 100});
    button->SetAnchorMin({1, 0});
    button->SetAnchorMax({1, 0});
    Frames(1);
    // Corner 0 is the bottom left and corner 2 the top right. At 1440x2560 the scale is 4/3, so
    // the bar's 150 units take 200 pixels.
    auto bc = bar->GetWorldCorners();
    EXPECT_NEAR(bc[0].y, c.barBottomPx, 0.05);
    EXPECT_NEAR(bc[0].x, 0, 0.05);
    EXPECT_NEAR(bc[2].x, static_cast<float>(c.w), 0.05);
    Vec2 p = engine::RectTransformUtility::WorldToScreenPoint(nullptr, button->position());
    EXPECT_NEAR(p.x, c.buttonXPx, 0.05);
    EXPECT_NEAR(p.y, c.buttonYPx, 0.05);
  }
}

TEST_F(CanvasTest, ScreenSizeChangeReachesTheRootRect) {
  auto* canvas = MakeCanvas();
  auto* rt = canvas->GetComponent<engine::Canvas>()->rectTransform();
  Frames(1);
  SetScreen(1080, 2400);
  Frames(1);
  EXPECT_NEAR(rt->rect().height, 2400, 1e-3);
  SetScreen(0, 0);  // a broken screen size never divides by zero
  Frames(1);
  EXPECT_GT(rt->rect().width, 0);
}

TEST_F(CanvasTest, CanvasGroupsCombineWithTheirParents) {
  auto* root = MakeCanvas();
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", a);
  // C has no group of its own, so what it reports comes entirely from A and B.
  auto* c = GameObject::Create("C", b);
  auto* ga = a->AddComponent<CanvasGroup>();
  auto* gb = b->AddComponent<CanvasGroup>();
  ga->alpha = 0.5f;
  gb->alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(c), 0.25f);
  EXPECT_TRUE(CanvasGroup::CombinedInteractable(c));

  ga->interactable = false;
  EXPECT_FALSE(CanvasGroup::CombinedInteractable(c));
  EXPECT_TRUE(CanvasGroup::CombinedBlocksRaycasts(c));
  gb->ignoreParentGroups = true;  // B stops the chain: A no longer counts below it
  EXPECT_TRUE(CanvasGroup::CombinedInteractable(c));
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(c), 0.5f);
  // Ignoring parents works from B downwards; A itself is still not interactable.
  EXPECT_FALSE(CanvasGroup::CombinedInteractable(a));

  gb->ignoreParentGroups = false;
  gb->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::CombinedBlocksRaycasts(c));
  gb->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_TRUE(CanvasGroup::CombinedBlocksRaycasts(c));
  // The value is again 0.5, but now it is A's alpha, since B is disabled.
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(c), 0.5f);
}

}  // namespace
