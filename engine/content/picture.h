#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/texture2d.h"

namespace engine {

// Decodes a PNG or JPEG into RGBA pixels, bottom row first. None (with a console error) for
// damaged data or a picture above kMaxPictureSide pixels a side.
std::shared_ptr<Texture2D> DecodePicture(const std::string& name,
                                         const std::vector<uint8_t>& bytes);

constexpr int32_t kMaxPictureSide = 8192;

}  // namespace engine
