// Presses on the overlay's windows belong to the overlay: the game's input never shows them,
// while presses elsewhere, and the game's own drags that cross a window, stay the game's.
// Windows stay on the 540 by 960 screen, whatever size, scale or place they are asked for.

#include "engine/debug/immediate_gui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/device.h"
#include "engine/input/input.h"
#include "engine/input/input_driver.h"
#include "tests/support/runtime_fixture.h"

namespace testing_support {
namespace {

using engine::ImmediateGui;
using engine::Input;
using engine::InputDriver;
using engine::Rect;
using engine::Vec2;

class OverlayInputTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Device::Facts().screenWidth = 540;
    engine::Device::Facts().screenHeight = 960;
    drawer = ImmediateGui::AddDrawer([this] {
      window = ImmediateGui::Window(1, window, "Tools", scale, [this] {
        if (ImmediateGui::Button("Go", 120, 60)) ++pressed;
      });
    });
    Frames(2);  // the first pass places the window
  }
  void TearDown() override {
    ImmediateGui::RemoveDrawer(drawer);
    RuntimeTest::TearDown();
  }
  ImmediateGui::Control Box(const char* kind, const char* text) {
    ImmediateGui::Control c;
    EXPECT_TRUE(ImmediateGui::Find(kind, text, c)) << kind << " " << text;
    return c;
  }
  static Vec2 Middle(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // Whether the game saw a finger or the primary button this frame.
  static bool GameSeesPointer() {
    return Input::touchCount() > 0 || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
  }

  int drawer = 0;
  Rect window{20, 40, 300, 200};  // points from the top-left
  float scale = 1;
  int pressed = 0;
};

TEST_F(OverlayInputTest, ATapOnAWindowButtonPressesItAndNeverReachesTheGame) {
  const Vec2 go = Middle(Box("button", "Go").screen);
  bool seen = false;
  InputDriver::Press(go);
  InputDriver::Release(go);
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    seen = seen || GameSeesPointer();
  }
  EXPECT_FALSE(seen);
  EXPECT_EQ(pressed, 1);

  // The same tap beside the window is the game's.
  const Vec2 beside{go.x, 100};
  InputDriver::Press(beside);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, beside);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  InputDriver::Release(beside);
  Frames(2);
  EXPECT_EQ(pressed, 1);
}

TEST_F(OverlayInputTest, DraggingAWindowByItsTitleMovesItWithoutTheGameSeeingTheDrag) {
  // The desktop window feeds a click as finger 0 and as the mouse's first button.
  const Rect box = Box("window", "Tools").screen;
  Vec2 at{box.x + 60, box.yMax() - 8};  // on the title bar
  const Vec2 mouseBefore{Input::mousePosition().x, Input::mousePosition().y};
  InputDriver::Press(at);
  InputDriver::MouseDown(0, at);
  bool seen = false;
  for (int i = 0; i < 10; ++i) {
    at = at + Vec2{8, -6};
    InputDriver::Move(at);
    InputDriver::MouseMove(at);
    Frames(1);
    seen = seen || GameSeesPointer();
  }
  InputDriver::Release(at);
  InputDriver::MouseUp(0, at);
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    seen = seen || GameSeesPointer();
  }
  EXPECT_FALSE(seen);
  EXPECT_EQ((Vec2{Input::mousePosition().x, Input::mousePosition().y}), mouseBefore);
  EXPECT_NEAR(window.x, 20 + 80, 9);  // moved right and down with the pointer
  EXPECT_NEAR(window.y, 40 + 60, 9);
  EXPECT_EQ(pressed, 0);
}

TEST_F(OverlayInputTest, TheGamesOwnDragKeepsGoingOverAWindow) {
  const Rect box = Box("window", "Tools").screen;
  InputDriver::Press({box.xMax() + 40, box.y + 20});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  const Vec2 inside = Middle(box);
  InputDriver::Move(inside);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, inside);
  InputDriver::Release(inside);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(pressed, 0);
}

TEST_F(OverlayInputTest, TheWheelOverAWindowIsNotTheGames) {
  const Vec2 inside = Middle(Box("window", "Tools").screen);
  InputDriver::MouseMove(inside);
  InputDriver::Scroll({0, 2});
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
  InputDriver::MouseMove({500, 900});
  InputDriver::Scroll({0, 2});
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 2}));
}

TEST_F(OverlayInputTest, WithNoWindowDrawnNothingIsTaken) {
  const Vec2 go = Middle(Box("button", "Go").screen);
  ImmediateGui::RemoveDrawer(drawer);
  Frames(1);  // a pass with nothing in it
  InputDriver::Press(go);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
}

// The screen box lies on the 540 by 960 screen.
bool OnScreen(const Rect& r) {
  return r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= 540.5f && r.yMax() <= 960.5f;
}

TEST_F(OverlayInputTest, AWindowTooLargeForTheScreenIsDrawnAtTheScaleThatFitsIt) {
  struct Case {
    Rect asked;
    float scale;
    float drawnScale;  // 524 pixels: the screen less its margins
  };
  const Case cases[] = {
      {{20, 40, 300, 200}, 1, 1},                // fits: as asked
      {{10, 10, 640, 480}, 1.5f, 524.0f / 640},  // the overlay's own default
      {{20, 40, 300, 200}, 4, 524.0f / 300},     // a large scale
      {{0, 0, 200, 1200}, 1, 944.0f / 1200},     // taller than the screen
  };
  for (const Case& c : cases) {
    window = c.asked;
    scale = c.scale;
    Frames(2);
    const Rect box = Box("window", "Tools").screen;
    EXPECT_TRUE(OnScreen(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    EXPECT_NEAR(ImmediateGui::WindowScale(1), c.drawnScale, 1e-3f);
    EXPECT_NEAR(box.width, c.asked.width * c.drawnScale, 1);
    // What it holds is scaled with it: the button keeps its share of the window.
    EXPECT_NEAR(Box("button", "Go").screen.width, 120 * c.drawnScale, 1);
    EXPECT_FLOAT_EQ(window.width, c.asked.width);  // the size asked for is kept
  }
}

TEST_F(OverlayInputTest, AWindowPlacedOrDraggedPastAnEdgeComesBackOnScreen) {
  window = {500, 900, 300, 200};  // mostly off the bottom right
  Frames(2);
  Rect box = Box("window", "Tools").screen;
  EXPECT_TRUE(OnScreen(box));
  EXPECT_NEAR(box.xMax(), 540, 1);
  EXPECT_NEAR(box.y, 0, 1);
  EXPECT_FLOAT_EQ(window.x, 500);  // the place asked for is the caller's to keep
  EXPECT_FLOAT_EQ(window.y, 900);

  // A drag by the title bar far to the left stops at the edge.
  Vec2 at{box.x + 60, box.yMax() - 8};
  InputDriver::Press(at);
  InputDriver::MouseDown(0, at);
  for (int i = 0; i < 12; ++i) {
    at = at + Vec2{-40, 0};
    InputDriver::Move(at);
    InputDriver::MouseMove(at);
    Frames(1);
  }
  InputDriver::Release(at);
  InputDriver::MouseUp(0, at);
  Frames(2);
  box = Box("window", "Tools").screen;
  EXPECT_TRUE(OnScreen(box));
  EXPECT_NEAR(box.x, 0, 1);
  EXPECT_NEAR(window.x, 0, 1);
}

TEST_F(OverlayInputTest, ALabelWiderThanItsColumnPushesTheNextControlPastItsText) {
  const int row = ImmediateGui::AddDrawer([] {
    ImmediateGui::Window(2, {20, 300, 400, 200}, "Row", 1, [] {
      for (const char* caption : {"Pos", "A caption far wider than its column"}) {
        ImmediateGui::BeginHorizontal();
        ImmediateGui::Label(caption, 90);
        ImmediateGui::Button(std::string("after ") + caption, 60);
        ImmediateGui::EndHorizontal();
      }
    });
  });
  Frames(2);
  const Rect narrow = Box("label", "Pos").screen;
  const Rect wide = Box("label", "A caption far wider than its column").screen;
  ASSERT_GT(wide.width, 90);
  EXPECT_NEAR(Box("button", "after Pos").screen.x, narrow.x + 90, 1);  // the column
  EXPECT_GT(Box("button", "after A caption far wider than its column").screen.x, wide.xMax());
  ImmediateGui::RemoveDrawer(row);
}

}  // namespace
}  // namespace testing_support
