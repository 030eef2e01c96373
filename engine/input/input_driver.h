#pragma once
// Feeds the input state: tests and the desktop window call these between frames, and the
// next frame's input phase applies them in order. A finger, button or key changes at most
// once a frame (a press and a release fed together land on two frames), so no tap is lost.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

class InputDriver {
 public:
  // Touches at screen points (pixels, origin bottom-left, y up).
  static void Press(Vec2 screen, int32_t fingerId = 0);
  static void Move(Vec2 screen, int32_t fingerId = 0);
  static void Release(Vec2 screen, int32_t fingerId = 0);
  static void Cancel(int32_t fingerId = 0);

  // A real mouse.
  static void MouseDown(int32_t button, Vec2 screen);
  static void MouseMove(Vec2 screen);
  static void MouseUp(int32_t button, Vec2 screen);
  static void Scroll(Vec2 delta);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // Down now, up a frame later.
  static void KeyTap(KeyCode key);

  // Applies what was fed since the last call; the input phase calls it once a frame.
  static void AdvanceFrame();
  // Forgets everything, fed and current (runtime reset).
  static void Clear();
  // Events still waiting for a later frame.
  static size_t PendingCount();
};

}  // namespace engine
