#include "engine/content/picture.h"

#include <cstring>
#include <limits>

#include "engine/core/console.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

std::shared_ptr<Texture2D> DecodePicture(const std::string& name,
                                         const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Console::Error("Bad picture " + name);
    return nullptr;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Check the size before decoding, so a crafted header cannot ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width <= 0 ||
      height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    Console::Error("Bad picture " + name);
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Console::Error("Bad picture " + name + ": " + stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>();
  texture->name = name;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) texture->name = name.substr(0, dot);
  texture->width = width;
  texture->height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  texture->pixels.resize(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {  // stb gives the top row first
    std::memcpy(texture->pixels.data() + row * static_cast<size_t>(height - 1 - y),
                pixels + row * static_cast<size_t>(y), row);
  }
  stbi_image_free(pixels);
  return texture;
}

}  // namespace engine
