#pragma once
// What the interface needs of a camera: screen and world conversions. A world camera
// implements this too; the interface camera below is the small orthographic one.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class IScreenCamera {
 public:
  virtual ~IScreenCamera() = default;
  // Screen points are pixels, origin bottom-left, y up; z is the distance in front.
  virtual Vec3 WorldToScreenPoint(Vec3 world) const = 0;
  virtual Vec3 ScreenToWorldPoint(Vec3 screen) const = 0;
};

// An orthographic camera looking along +z from its object's position, filling the screen.
class InterfaceCamera : public Component, public IScreenCamera {
 public:
  // Half the view height in world units.
  float orthographicSize = 5;

  Vec3 WorldToScreenPoint(Vec3 world) const override;
  Vec3 ScreenToWorldPoint(Vec3 screen) const override;
  // World x, y in 0..1 across the view; z the distance in front.
  Vec3 WorldToViewportPoint(Vec3 world) const;

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
  }
};

// The camera a component names, when it is one (null for none or a destroyed one).
IScreenCamera* AsScreenCamera(Component* c);

}  // namespace engine
