#pragma once
// Derived values of table cells shared by the row records: "#"-separated lists, rectangles in
// thousandths, colours. Cells come from downloaded tables: a malformed one gets a fallback.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

// A part of a picture in 0..1 units: x, y, width, height.
struct PicRect {
  float x = 0, y = 0, width = 1, height = 1;
  constexpr bool operator==(const PicRect&) const = default;
  static constexpr PicRect Whole() { return {0, 0, 1, 1}; }
};

// The "#"-separated parts of a cell; none for an empty cell.
std::vector<std::string> SplitListCell(std::string_view cell);
// Integer parts; a part that is not an integer becomes `badPart`, or is skipped when
// `skipBad` is set.
std::vector<int32_t> ParseIntListCell(std::string_view cell, int32_t badPart, bool skipBad);
// Four integers in thousandths. An empty cell is the whole picture; a cell that is not four
// integers is the whole picture too, with one warning naming `owner`.
PicRect ParseRectCell(std::string_view cell, std::string_view owner);
// "r#g#b" from 0 to 255, alpha 1; fewer than three integer parts give white.
engine::Color ParseColorCell(std::string_view cell);

// Whether a cell can serve as a file name inside a game folder: no separators, no "..", no
// drive, no control characters, not empty.
bool IsPlainFileName(std::string_view name);

// The picture cache's answer to "is this picture loaded already" for the asset lists. The
// picture cache sets it; unset means nothing is loaded.
class RowPictureCache {
 public:
  static void SetIsHaveTexture(std::function<bool(const std::string&)> query);
  static bool IsHaveTexture(const std::string& name);
};

}  // namespace game
