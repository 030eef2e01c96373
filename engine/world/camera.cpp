/*
 * Converts between world, screen and viewport points, and lists the cameras to draw. The two
 * screen and world conversions hold the arithmetic, and the world and viewport ones chain through
 * them. Only the camera's position and orthographicSize enter, together with the current screen
 * size, so a result is out of date once the screen or camera changes.
 */
#include "engine/world/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

// The floor of 1 keeps aspect and the viewport conversions from dividing by zero.
int32_t Camera::pixelWidth() { return std::max(1, Device::ScreenWidth()); }
int32_t Camera::pixelHeight() { return std::max(1, Device::ScreenHeight()); }
float Camera::aspect() {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::HalfHeight() const {
  // A NaN or infinite size falls back to 5, and the small floor keeps ViewHeight above zero for
  // the division in WorldToScreenPoint.
  return std::isfinite(orthographicSize) ? std::max(1e-4f, orthographicSize) : 5.0f;
}
float Camera::ViewHeight() const { return 2 * HalfHeight(); }
float Camera::ViewWidth() const { return ViewHeight() * aspect(); }

// Screen conversions go straight through pixels per unit, so a point maps exactly.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = transform()->position();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // One scale serves both axes. With size 5 on a screen 1000 pixels high it is 1000 / 10 = 100, so
  // a point 2 units right of the camera lands 200 pixels right of the middle.
  const float ppu = h / ViewHeight();
  return {(world.x - c.x) * ppu + w * 0.5f, (world.y - c.y) * ppu + h * 0.5f, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = transform()->position();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  const float upp = ViewHeight() / h;
  // Undoes WorldToScreenPoint step by step, so any change to one must be mirrored in the other.
  return {(screen.x - w * 0.5f) * upp + c.x, (screen.y - h * 0.5f) * upp + c.y, c.z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  // The given z is dropped, so the ray starts in the camera's own plane.
  return Ray{ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

bool Camera::Sees(int32_t layer) const {
  // The range test must come first, since shifting by a negative count or by 32 and more is
  // undefined. Mask 8 shows layer 3 only: 8 >> 3 leaves bit 1.
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(cullingMask) >> layer & 1u) != 0;
}

std::vector<Camera*> Camera::DrawOrder() {
  std::vector<Camera*> cameras;
  for (Camera* c : Runtime::Get().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras.push_back(c);
  // The stable sort keeps cameras of equal depth in the order the search returned them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

}  // namespace engine
