#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/texture2d.h"

namespace engine {

// Decodes a PNG or JPEG into RGBA pixels, bottom row first. None (with a console error) for
// damaged data, a picture above kMaxPictureSide pixels a side, a PNG whose data is too short
// for its pixels, or one whose decoding would take more memory than PictureDecodeLimit allows.
std::shared_ptr<Texture2D> DecodePicture(const std::string& name,
                                         const std::vector<uint8_t>& bytes);

constexpr int32_t kMaxPictureSide = 8192;

// The most the decoder may hold at once for a file of that length and picture size.
size_t PictureDecodeLimit(size_t fileBytes, int32_t width, int32_t height, bool sixteenBit);

}  // namespace engine
