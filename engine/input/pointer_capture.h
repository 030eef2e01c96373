#pragma once
// Internal: lets a layer drawn over the game (the debug overlay) take the presses that land on
// it. A finger or mouse button pressed where the capture test says yes belongs to the overlay
// until it lifts: the game sees no touch, button or movement for it, and the wheel turned over
// the overlay is the overlay's too. The game's own presses are never taken midway.

#include <functional>

#include "engine/core/math.h"

namespace engine {

class PointerCapture {
 public:
  // Asked at each press (and wheel turn) with its screen point; empty takes nothing. Kept over
  // input resets: the layer installs it once.
  static void SetTest(std::function<bool(Vec2)> captures);

  // The overlay's first captured press this frame (held, or lifted this frame); false when it
  // has none.
  struct Pointer {
    Vec2 position;  // pixels, origin bottom-left
    bool held = false;
  };
  static bool Current(Pointer& out);
  // Wheel movement this frame over the overlay.
  static Vec2 Scroll();
};

}  // namespace engine
