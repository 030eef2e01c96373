// The window's mouse as the player's fingers, on SDL's display-less video driver: the left
// button is one finger, Ctrl with the left button two fingers mirrored about the middle (a
// pinch), the wheel scrolls and Left Ctrl is a key of its own.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/present/window.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

class WindowInputTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!window.Open(540, 960, "test")) GTEST_SKIP() << "no dummy video driver";
  }
  void Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  void Pump() {
    window.PumpEvents();
    Frames(1);
  }

  DesktopWindow window;
};

TEST_F(WindowInputTest, CtrlDragIsAPinchAndTheWheelScrolls) {
  // Window points are top-left based; the screen's are bottom-left.
  Button(SDL_MOUSEBUTTONDOWN, 100, 200);
  Pump();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 760}));
  Button(SDL_MOUSEBUTTONUP, 100, 200);
  Pump();
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  SDL_SetModState(KMOD_LCTRL);
  Button(SDL_MOUSEBUTTONDOWN, 200, 300);
  Pump();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{200, 660}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{340, 300}));  // mirrored about (270, 480)
  Motion(100, 200);
  Pump();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{440, 200}));
  SDL_SetModState(KMOD_NONE);
  Button(SDL_MOUSEBUTTONUP, 100, 200);
  Pump();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  SDL_PushEvent(&wheel);
  Pump();
  EXPECT_EQ(Input::mouseScrollDelta().y, 2);
}

}  // namespace
