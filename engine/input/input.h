#pragma once
// What the player's fingers, mouse and keys do this frame. The state advances once a frame,
// at the start of the input phase, from what InputDriver was fed since the last frame, so
// the "this frame" answers (down, up, began, ended) hold for exactly one frame.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int32_t fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the last frame
  float deltaTime = 0;
  int32_t tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Touches, in the order the fingers went down. A touch that ended or was canceled is
  // still listed in that frame and gone the next.
  static int32_t touchCount();
  // Out-of-range indices give a default touch (and log an error) instead of failing.
  static Touch GetTouch(int32_t index);
  static const std::vector<Touch>& touches();

  // Mouse buttons: 0 primary, 1 secondary, 2 middle. Finger 0 also drives button 0 and the
  // mouse position, as a phone does for code that only asks about the mouse.
  static bool GetMouseButtonDown(int32_t button);
  static bool GetMouseButton(int32_t button);
  static bool GetMouseButtonUp(int32_t button);
  // Pixels, origin bottom-left, y up.
  static Vec3 mousePosition();
  // Wheel movement this frame; y positive for a turn away from the player.
  static Vec2 mouseScrollDelta();
  // True once a real mouse (not a finger) has been fed.
  static bool mousePresent();

  // Keys. KeyCode::AnyKey asks about every key and mouse button at once.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey() { return GetKey(KeyCode::AnyKey); }
  static bool anyKeyDown() { return GetKeyDown(KeyCode::AnyKey); }

  // Registers the once-a-frame advance with the runtime (idempotent; InputDriver and the
  // event system call it).
  static void Install();
};

}  // namespace engine
