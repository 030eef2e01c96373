#pragma once
// Orthographic cameras. A camera looks along +z from its object's position (z kept: a map
// camera at z -10 sees everything in front of it) and fills the whole screen. Screen points
// are pixels, origin bottom-left, y up; viewport points run 0..1 across the view; the z of
// both is the distance in front of the camera.
//
// The window draws every enabled camera on an active object, lowest depth first: each clears
// as it says (nothing for depth-only, the whole screen for a solid colour), then draws the
// sprite renderers on the object layers of its culling mask. Interface canvases come last.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/physics.h"

namespace engine {

// What the interface needs of a camera: screen and world conversions.
class IScreenCamera {
 public:
  virtual ~IScreenCamera() = default;
  virtual Vec3 WorldToScreenPoint(Vec3 world) const = 0;
  virtual Vec3 ScreenToWorldPoint(Vec3 screen) const = 0;
};

enum class CameraClearFlags : int32_t {
  SolidColor = 2,  // fills the screen with backgroundColor first
  Depth = 3,       // keeps what earlier cameras drew (the map under the interface)
};

class Camera : public Component, public IScreenCamera {
 public:
  // Conversions, through the screen's current size in pixels.
  Vec3 WorldToScreenPoint(Vec3 world) const override;
  Vec3 ScreenToWorldPoint(Vec3 screen) const override;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // The ray from the camera's plane through a screen point, along the view (+z).
  Ray ScreenPointToRay(Vec3 screen) const;

  // The screen in pixels (at least 1 by 1) and its width over height.
  static int32_t pixelWidth();
  static int32_t pixelHeight();
  static float aspect();
  // World units across the view: 2 × orthographicSize high, that × aspect wide.
  float ViewHeight() const;
  float ViewWidth() const;
  // Whether an object layer is drawn by this camera.
  bool Sees(int32_t layer) const;

  // Enabled cameras on active objects, lowest depth first (equal depths by creation).
  static std::vector<Camera*> DrawOrder();

  float orthographicSize = 5;  // half the view height in world units; kept above 0
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;
  int32_t cullingMask = -1;  // one bit per object layer; every layer by default

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
  }

 private:
  float HalfHeight() const;
};

}  // namespace engine
