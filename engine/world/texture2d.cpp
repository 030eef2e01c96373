/*
 * Reads a pixel at four bytes each: in a picture 4 wide, (1, 2) starts at byte 36.
 */
#include "engine/world/texture2d.h"

namespace engine {

Color32 Texture2D::GetPixel(int32_t x, int32_t y) const {
  if (!HasPixels() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace engine
