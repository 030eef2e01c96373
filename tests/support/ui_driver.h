#pragma once
// Drives the interface like a player: taps and drags at screen points (pixels, origin
// bottom-left), a frame at a time through the input driver.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace testing_support {

class UiDriver {
 public:
  explicit UiDriver(float step = 1.0f / 60.0f) : step_(step) {}

  void Frames(int n) const;
  // Press, a frame, release, a frame: the click lands in the second frame.
  void Tap(engine::Vec2 screen, int fingerId = 0) const;
  // Press at from, `frames` frames of even moves to `to`, then release there.
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames, int fingerId = 0) const;
  // Taps the centre of the object at this path ("Root/Panel/Button"), or of this object.
  // False (and no tap) when it is missing, inactive or not under a canvas.
  bool TapObject(const std::string& path) const;
  bool TapObject(engine::GameObject* go) const;
  // The screen point at the centre of an interface object's rectangle.
  static bool ScreenCenterOf(engine::GameObject* go, engine::Vec2& out);

 private:
  float step_;
};

}  // namespace testing_support
