/*
 * Works out how many columns and rows a grid needs, reports its size for each axis, then places
 * the children. The horizontal input pass runs first; the vertical one reuses rectChildren_ and,
 * with a flexible count, reads the rectangle's current width, so the horizontal size must be
 * settled by then. SetCellsAlongAxis gives the children their size on axis 0 and their positions,
 * for both axes, on axis 1.
 */
#include "engine/ui/grid_layout_group.h"

#include <climits>
#include <cmath>

namespace engine {

// Every setting that affects the grid has to be added here, or changing it leaves the hash as it
// was.
uint64_t GridLayoutGroup::Signature() const {
  SignatureHash s;
  s.Add(LayoutGroup::Signature());
  s.Add(startCorner);
  s.Add(startAxis);
  s.Add(cellSize);
  s.Add(spacing);
  s.Add(constraint);
  s.Add(constraintCount);
  return s.h;
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int32_t n = static_cast<int32_t>(rectChildren_.size());
  int32_t minColumns = 0, preferredColumns = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = Count();
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up, with 0.001 taken off so that float error cannot push a whole quotient to the next
    // number. With 3 rows, 7 children need 3 columns and 6 need 2.
    minColumns = preferredColumns =
        static_cast<int32_t>(std::ceil(static_cast<float>(n) / Count() - 0.001f));
  } else {
    // A flexible grid can shrink to one column but prefers a near-square shape: 10 children have a
    // root of about 3.16, so 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  float h = static_cast<float>(padding.horizontal());
  // Each column brings its spacing, and the last one's is taken off again. Three 100-wide columns
  // with spacing 10 and padding 20 give 20 + 330 - 10 = 340.
  SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        h + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int32_t n = static_cast<int32_t>(rectChildren_.size());
  int32_t minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int32_t>(std::ceil(static_cast<float>(n) / Count() - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = Count();
  } else {
    // Adding one spacing to the room makes up for the last column needing none: width 340, padding
    // 20, cells 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit from
    // rounding down.
    float width = rectTransform()->rect().width;
    int32_t cellCountX = std::max<int32_t>(
        1, static_cast<int32_t>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
    minRows = static_cast<int32_t>(std::ceil(static_cast<float>(n) / cellCountX));
  }
  float minSpace =
      static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  int32_t n = static_cast<int32_t>(rectChildren_.size());
  if (axis == 0) {
    // Sizes only; positions are set with the vertical pass, once both sizes are known.
    for (auto* r : rectChildren_) {
      r->SetAnchorMin({0, 1});
      r->SetAnchorMax({0, 1});
      r->SetSizeDelta(cellSize);
    }
    return;
  }
  Rect rr = rectTransform()->rect();
  float width = rr.width, height = rr.height;
  int32_t cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = Count();
    // Integer division plus one for a remainder: 7 children in 3 columns take 3 rows.
    if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = Count();
    if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
  } else {
    // A step of zero or less would make the division meaningless, so the count is taken as
    // unlimited and cut down to the number of children further on.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT32_MAX
                     : std::max<int32_t>(
                           1, static_cast<int32_t>(
                                  std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                             (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT32_MAX
                     : std::max<int32_t>(1, static_cast<int32_t>(std::floor(
                                                (height - padding.vertical() + spacing.y + 0.001f) /
                                                (cellSize.y + spacing.y))));
  }
  // The corner's low bit selects right over left and its high bit lower over upper, so the enum
  // values must keep this order.
  int32_t cornerX = static_cast<int32_t>(startCorner) % 2;
  int32_t cornerY = static_cast<int32_t>(startCorner) / 2;
  int32_t cellsPerMainAxis, actualX, actualY;
  int32_t nn = std::max<int32_t>(1, n);
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Trims the grid to the cells really used, so alignment moves the occupied block and not the
    // empty room. With space for 8 columns, 5 children make 5 columns and 1 row.
    actualX = std::clamp(cellCountX, 1, nn);
    actualY = std::clamp(cellCountY, 1,
                         static_cast<int32_t>(std::ceil(static_cast<float>(n) / cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, nn);
    actualX = std::clamp(cellCountX, 1,
                         static_cast<int32_t>(std::ceil(static_cast<float>(n) / cellsPerMainAxis)));
  }
  actualX = std::max(1, actualX);
  actualY = std::max(1, actualY);
  Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vec2 startOffset{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int32_t i = 0; i < n; ++i) {
    int32_t px, py;
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors within the used cells: of 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    RectTransform* r = rectChildren_[static_cast<size_t>(i)];
    SetChildAlongAxis(r, 0, startOffset.x + (cellSize.x + spacing.x) * px, cellSize.x);
    SetChildAlongAxis(r, 1, startOffset.y + (cellSize.y + spacing.y) * py, cellSize.y);
  }
}

}  // namespace engine
