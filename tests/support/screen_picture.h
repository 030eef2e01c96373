#pragma once
// What the offscreen window shows, read back for tests: pixels by screen point, the screen
// box of an interface object, and where white ink (label cores) lies inside a box.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/present/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"

namespace testing_support {

struct Picture {
  std::vector<uint8_t> rgba;  // top row first
  int width = 0, height = 0;
  // A pixel by screen point (origin bottom-left).
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
  }
};

// Draws the screen and reads it back; SPYGLASS_SHOTS=DIR keeps the picture as DIR/name.png
// for a person to look at.
inline Picture Shot(engine::DesktopWindow& window, const std::string& name) {
  window.Present();
  Picture p{window.ReadPixels(), window.width(), window.height()};
  if (const char* dir = std::getenv("SPYGLASS_SHOTS"))
    window.SaveScreenshot(std::string(dir) + "/" + name + ".png");
  return p;
}

// The screen box of an interface object, in pixels (origin bottom-left).
struct Box {
  int x0, y0, x1, y1;
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};

inline Box ScreenBox(engine::GameObject* go) {
  auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
  // Through the canvas's camera, when it draws through one.
  engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>(true);
  const engine::IScreenCamera* camera = canvas ? canvas->eventCamera() : nullptr;
  const auto corners = rect->GetWorldCorners();
  Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& world : corners) {
    engine::Vec3 c = world;
    if (camera) {
      // Float noise of the conversion must not move a box edge by a pixel.
      c = camera->WorldToScreenPoint(world);
      c = {std::round(c.x * 1000) / 1000, std::round(c.y * 1000) / 1000, 0};
    }
    b.x0 = std::min(b.x0, static_cast<int>(c.x));
    b.y0 = std::min(b.y0, static_cast<int>(c.y));
    b.x1 = std::max(b.x1, static_cast<int>(c.x));
    b.y1 = std::max(b.y1, static_cast<int>(c.y));
  }
  return b;
}

// The box of the white pixels (text cores; a button's gloss stays below the bar) inside a
// box; empty when none.
inline std::optional<Box> WhiteInk(const Picture& p, Box in) {
  Box ink{1 << 20, 1 << 20, -1, -1};
  for (int y = std::max(0, in.y0); y < std::min(p.height, in.y1); ++y)
    for (int x = std::max(0, in.x0); x < std::min(p.width, in.x1); ++x) {
      const uint8_t* px = p.At(x, y);
      if (std::min({px[0], px[1], px[2]}) < 225) continue;
      ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x), std::max(ink.y1, y)};
    }
  if (ink.x1 < 0) return std::nullopt;
  return ink;
}

}  // namespace testing_support
