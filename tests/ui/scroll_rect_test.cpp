#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/tweens.h"
#include "engine/input/input_driver.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/mask.h"
#include "tests/ui/ui_fixture.h"

using engine::InputDriver;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vec2;

namespace {

// Moves a rectangle from its Update, as a tween would.
class Mover : public engine::Component {
 public:
  RectTransform* target = nullptr;
  float stepY = 0;
  void Update() override {
    if (stepY != 0) target->SetLocalPosition(target->localPosition() + engine::Vec3{0, stepY, 0});
  }
};

class ScrollRectTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeEventSystem();
    canvas = MakeCanvas();
    // A 400 x 400 view over a 1200-high list that hangs from the view's top.
    auto* view = MakeBox(canvas, "View", {0, 0}, {400, 400});
    view->AddComponent<engine::RectMask2D>();
    content = MakeRect(view, "Content", {0, 0}, {0, 1200});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vec2 v) { values.push_back(v); });
    Frames(2);
    values.clear();
  }
  static Vec2 At(float x, float y) { return {540 + x, 960 + y}; }
  float Y() const { return content->anchoredPosition().y; }

  engine::GameObject* canvas = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vec2> values;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesOn) {
  // Up 300 pixels in six moves; the drag starts at the first move (50 px, past the
  // 27.5 px threshold of a 440-dpi screen), so the content follows the last 250.
  InputDriver::Press(At(0, -150));
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    InputDriver::Move(At(0, -150 + 50.0f * i));
    Frames(1);
  }
  EXPECT_NEAR(Y(), 250, 1e-3);
  EXPECT_FALSE(values.empty());
  EXPECT_GT(scroll->velocity().y, 0);
  InputDriver::Release(At(0, 150));
  Frames(1);
  float afterRelease = Y();
  Frames(10);
  EXPECT_GT(Y(), afterRelease);  // still gliding
  Frames(600);
  EXPECT_EQ(scroll->velocity().y, 0);  // decelerated to a stop
  EXPECT_LE(Y(), 800.01f);             // and came back inside the list
  float rest = Y();
  values.clear();
  Frames(5);
  EXPECT_EQ(Y(), rest);
  EXPECT_TRUE(values.empty());  // no event without a move
}

TEST_F(ScrollRectTest, ElasticEdgeStretchesAndSpringsBack) {
  // Pull the top of the list down by 300 pixels: rubber-banded to less.
  ui.Drag(At(0, 0), At(0, -300), 6);
  float pulled = Y();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -250);
  Frames(120);
  EXPECT_NEAR(Y(), 0, 0.5);
  EXPECT_NEAR(values.back().y, 1, 1e-3);
}

TEST_F(ScrollRectTest, ClampedNeverLeavesTheContent) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  ui.Drag(At(0, 0), At(0, -300), 6);
  EXPECT_EQ(Y(), 0);
  ui.Drag(At(0, -190), At(0, 190), 4);  // 380 px: less than the 800 there is
  ui.Drag(At(0, -190), At(0, 190), 4);
  ui.Drag(At(0, -190), At(0, 190), 4);
  Frames(300);
  EXPECT_NEAR(Y(), 800, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollRectTest, EveryContentMoveRaisesTheEvent) {
  auto* mover = canvas->AddComponent<Mover>();
  mover->target = content;
  mover->stepY = 80;  // moved by code each frame, as a tween does
  Frames(1);          // Mover starts
  values.clear();
  Frames(5);
  EXPECT_EQ(values.size(), 5u);
  EXPECT_NEAR(values.back().y, 1 - Y() / 800, 1e-4);
  mover->stepY = 0;

  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Y(), 600, 1e-3);
  values.clear();
  Frames(1);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values[0].y, 0.25f, 1e-4);
}

TEST_F(ScrollRectTest, ATweenedContentRaisesTheEventEveryFrame) {
  engine::Tweens::LocalMoveY(content, content->localPosition().y + 400, 0.5f);
  Frames(40);  // 0.67 s: the tween ran and finished
  EXPECT_NEAR(Y(), 400, 1e-3);
  EXPECT_GE(values.size(), 29u);  // one per frame of the 30-frame move
  EXPECT_NEAR(values.back().y, 0.5f, 1e-4);
  values.clear();
  Frames(2);
  EXPECT_TRUE(values.empty());
}

TEST_F(ScrollRectTest, ARelayOnTheViewGetsTheDragToo) {
  // Both handlers on the view's object hear the drag.
  auto* relay = scroll->gameObject()->AddComponent<engine::EventTrigger>();
  int drags = 0;
  relay->triggers.push_back({engine::EventTriggerType::Drag, {}});
  relay->triggers.back().callback.AddListener([&](engine::BaseEventData&) { ++drags; });
  ui.Drag(At(0, -150), At(0, 150), 4);
  EXPECT_EQ(drags, 4);
  EXPECT_GT(Y(), 0);
}

TEST_F(ScrollRectTest, StopMovementEndsTheGlide) {
  scroll->SetVelocity({0, 2000});
  Frames(1);
  float y = Y();
  EXPECT_GT(y, 0);
  scroll->StopMovement();
  Frames(3);
  EXPECT_EQ(Y(), y);
}

TEST_F(ScrollRectTest, DisabledViewIgnoresDrags) {
  scroll->SetEnabled(false);
  ui.Drag(At(0, -150), At(0, 150), 4);
  EXPECT_EQ(Y(), 0);
  scroll->SetEnabled(true);
  ui.Drag(At(0, -150), At(0, 150), 4);
  EXPECT_GT(Y(), 0);
}

TEST_F(ScrollRectTest, WheelScrolls) {
  InputDriver::MouseMove(At(0, 0));
  InputDriver::Scroll({0, -40});  // a turn toward the player shows what is below
  Frames(1);
  EXPECT_NEAR(Y(), 40, 1e-3);
}

}  // namespace
