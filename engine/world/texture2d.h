#pragma once
// A picture as the engine holds it: a name, a pixel size and, when decoded, its RGBA pixels.
// Headless runs may keep only the size.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Texture2D {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  // Row-major RGBA8, bottom row first; empty when the pixels were not kept.
  std::vector<uint8_t> pixels;

  bool HasPixels() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
  // The pixel at (x, y) from the bottom left; clear outside the picture or without pixels.
  Color32 GetPixel(int32_t x, int32_t y) const;
};

}  // namespace engine
