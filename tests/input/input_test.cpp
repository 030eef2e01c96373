/*
 * Checks how raw input fed through InputDriver becomes the per-frame state that Input reports.
 * Driver calls only queue events, and running a frame applies them, so each check follows a Frames
 * call. Began, Ended, key-down and key-up states last for one frame. When a press and its release
 * are queued together, the release is held back a frame so that both can be seen.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/input_driver.h"
#include "tests/support/runtime_fixture.h"

using engine::Input;
using engine::InputDriver;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class InputTest : public testing_support::RuntimeTest {};

TEST_F(InputTest, TouchPhasesAdvanceOncePerFrame) {
  InputDriver::Press({100, 200});
  EXPECT_EQ(Input::touchCount(), 0);  // nothing before the frame runs
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
  // The first finger also acts as mouse button 0, so code written for the mouse works with
  // touches.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  InputDriver::Move({110, 190});
  // Both moves are applied in one frame. The delta is measured from the previous frame's position:
  // (130, 180) minus (100, 200) is (30, -20), not just the last step.
  InputDriver::Move({130, 180});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, -20}));

  InputDriver::Release({130, 180});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The touch stays listed during its Ended frame and is removed by the next one.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PressAndReleaseFedTogetherLandOnTwoFrames) {
  InputDriver::Press({5, 5});
  InputDriver::Release({5, 5});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The press used up this frame for the finger, so the release is still waiting.
  EXPECT_EQ(InputDriver::PendingCount(), 1u);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(InputDriver::PendingCount(), 0u);
}

TEST_F(InputTest, TwoFingersKeepTheirIds) {
  InputDriver::Press({1, 1}, 0);
  InputDriver::Press({2, 2}, 3);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  // The index is a place in the list and fingerId is the finger's identity: here index 1 holds
  // finger 3.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  InputDriver::Release({2, 2}, 3);
  // One frame shows the Ended phase and the second removes the touch.
  Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Out of range gives a default touch and an error, not a crash.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_FALSE(console->Lines(engine::LogChannel::Error).empty());
}

TEST_F(InputTest, KeysDownHeldUpAndAnyKey) {
  InputDriver::KeyDown(KeyCode::LeftControl);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftControl));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
  EXPECT_TRUE(Input::anyKeyDown());
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftControl));
  // Still held, so anyKey stays true while anyKeyDown reports only the frame of the press.
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());

  // A tap queues a press and a release, which land on two successive frames like a quick touch.
  InputDriver::KeyTap(KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, MouseAndWheel) {
  // No mouse is reported until mouse input arrives.
  EXPECT_FALSE(Input::mousePresent());
  InputDriver::MouseMove({40, 50});
  InputDriver::Scroll({0, 2});
  InputDriver::MouseDown(1, {40, 50});
  Frames(1);
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition().x, 40);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 2}));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  Frames(1);
  // Wheel movement belongs to one frame and falls back to zero without a further event.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
  EXPECT_FALSE(Input::GetMouseButton(7));  // unknown buttons are simply up
}

TEST_F(InputTest, ResetForgetsEverything) {
  InputDriver::Press({1, 1});
  Frames(1);
  // Left in the queue on purpose, so the reset must drop an unapplied event as well as the active
  // touch.
  InputDriver::KeyDown(KeyCode::A);
  rt().Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(InputDriver::PendingCount(), 0u);
}

}  // namespace
