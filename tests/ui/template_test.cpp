/*
 * Parses a panel with a nested close button from JSON, instantiates it under a canvas and checks
 * the result from layout through to a click. Component types are registered before the parse, and
 * the event system exists before the tap. One frame runs between instantiation and the corner
 * checks, so the layout is read after an update.
 */
#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/ui/ui_fixture.h"

using engine::Vec2;

namespace {

class UiTemplateTest : public testing_support::UiTest {};

TEST_F(UiTemplateTest, APanelFromJsonLaysOutAndClicks) {
  engine::RegisterUiComponents();
  MakeEventSystem();
  auto* canvas = MakeCanvas();
  // A full-screen panel with a close button 40 units in from its top-right corner.
  const char* text = R"({
    "name": "Panel",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5}}
    ],
    "children": [
      {"name": "Close",
       "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                              "pivot": [1, 1], "anchoredPosition": [-40, -40],
                                              "sizeDelta": [120, 100]}},
         {"type": "Image", "fields": {"color": [1, 0, 0]}},
         {"type": "Button", "fields": {"targetGraphic": "Close:Image", "interactable": true,
                                       "colors": {"pressedColor": [0, 0, 0, 1]}}}
       ]}
    ]
  })";
  auto tpl = engine::ObjectTemplate::Parse("Panel", text);
  ASSERT_TRUE(tpl);
  auto* panel = tpl->Instantiate(true, canvas);
  auto* close = panel->Find("Close");
  ASSERT_TRUE(close);
  auto* rt = dynamic_cast<engine::RectTransform*>(close->transform());
  ASSERT_TRUE(rt);
  Frames(1);
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{-40, -40}));
  auto c = rt->GetWorldCorners();
  // Anchor and pivot are both (1, 1), so the anchored position is the top-right corner itself:
  // 1080 - 40 = 1040 and 1920 - 40 = 1880. The button's own 120 x 100 size plays no part.
  EXPECT_NEAR(c[2].x, 1080 - 40, 1e-3);  // top-right corner on screen
  EXPECT_NEAR(c[2].y, 1920 - 40, 1e-3);
  auto* button = close->GetComponent<engine::Button>();
  // The string "Close:Image" has become a pointer to the Image of this very instance.
  EXPECT_EQ(button->targetGraphic.Get(), close->GetComponent<engine::Image>());
  EXPECT_EQ(button->colors.pressedColor, (engine::Color{0, 0, 0, 1}));
  // The JSON gives three colour numbers; alpha comes out as 1.
  EXPECT_EQ(close->GetComponent<engine::Image>()->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  ASSERT_TRUE(ui.TapObject("Canvas/Panel/Close"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
