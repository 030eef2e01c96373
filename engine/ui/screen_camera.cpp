#include "engine/ui/screen_camera.h"

#include <algorithm>

#include "engine/core/device.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
Vec2 ScreenSize() {
  return {static_cast<float>(std::max(1, Device::ScreenWidth())),
          static_cast<float>(std::max(1, Device::ScreenHeight()))};
}
}  // namespace

Vec3 InterfaceCamera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  Vec3 c = transform()->position();
  float ppu = s.y / (2 * std::max(1e-6f, orthographicSize));
  return {(world.x - c.x) * ppu + s.x * 0.5f, (world.y - c.y) * ppu + s.y * 0.5f, world.z - c.z};
}

Vec3 InterfaceCamera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = ScreenSize();
  Vec3 c = transform()->position();
  float upp = 2 * std::max(1e-6f, orthographicSize) / s.y;
  return {(screen.x - s.x * 0.5f) * upp + c.x, (screen.y - s.y * 0.5f) * upp + c.y, c.z + screen.z};
}

Vec3 InterfaceCamera::WorldToViewportPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  Vec3 p = WorldToScreenPoint(world);
  return {p.x / s.x, p.y / s.y, p.z};
}

IScreenCamera* AsScreenCamera(Component* c) {
  return c && c->IsAlive() ? dynamic_cast<IScreenCamera*>(c) : nullptr;
}

}  // namespace engine
