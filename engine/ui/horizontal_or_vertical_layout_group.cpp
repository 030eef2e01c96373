/*
 * Measures and places children along one axis at a time, for rows and columns alike. CalcAlongAxis
 * folds the child sizes into totals stored through SetLayoutInputForAxis, and SetChildrenAlongAxis
 * reads those totals back to share out the actual size, so it must run after the calculation for
 * the same axis. Both get child sizes from GetChildSizes with the same flags, which keeps the
 * totals and the placement in agreement.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

namespace engine {

// Settings that change the arrangement belong in this hash; one left out could change without the
// signature showing it.
uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
  SignatureHash s;
  s.Add(LayoutGroup::Signature());
  s.Add(spacing);
  bool flags[] = {childForceExpandWidth, childForceExpandHeight, childControlWidth,
                  childControlHeight,    childScaleWidth,        childScaleHeight,
                  reverseArrangement};
  s.Add(flags);
  return s.h;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size the group does not control reports its present size delta as both minimum
  // and preferred, so it is never squeezed.
  if (!controlSize) {
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
  }
  // Raises the weight to at least 1, so every child takes a share of spare room, while larger
  // weights stay as they are.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

namespace {
float ScaleOf(RectTransform* r, int axis) {
  return axis == 0 ? r->localScale().x : r->localScale().y;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;

  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis runs across the stacking direction: axis 0 of a column or axis 1 of a row.
  // Across, the largest child decides; along, the sizes add up.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(rectChildren_.size());
  for (int i = 0; i < count; ++i) {
    RectTransform* child = rectChildren_[static_cast<size_t>(i)];
    float mn, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, mn, pref, flex);
    if (useScale) {
      float s = ScaleOf(child, axis);
      mn *= s;
      pref *= s;
      flex *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(mn + combinedPadding, totalMin);
      totalPreferred = std::max(pref + combinedPadding, totalPreferred);
      totalFlexible = std::max(flex, totalFlexible);
    } else {
      totalMin += mn + spacing;
      totalPreferred += pref + spacing;
      totalFlexible += flex;
    }
  }
  // The loop adds a spacing after each child, one too many. Padding 10, children 50 and 70 and
  // spacing 5 sum to 140, then 135. With no children there is none to take back.
  if (!alongOtherAxis && count > 0) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred from falling below minimum, as the interpolation during placement expects.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  Rect r = rectTransform()->rect();
  float size = axis == 0 ? r.width : r.height;
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(rectChildren_.size());
  // Reversal only changes the walking order, so the last child gets the first position;
  // rectChildren_ itself is untouched.
  int start = reverseArrangement ? count - 1 : 0;
  int end = reverseArrangement ? -1 : count;
  int step = reverseArrangement ? -1 : 1;

  if (alongOtherAxis) {
    float innerSize =
        size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (int i = start; i != end; i += step) {
      RectTransform* child = rectChildren_[static_cast<size_t>(i)];
      float mn, pref, flex;
      GetChildSizes(child, axis, controlSize, forceExpand, mn, pref, flex);
      float scale = useScale ? ScaleOf(child, axis) : 1.0f;
      // A child with flexible weight may fill the group, others stop at their preferred size. With
      // inner size 200, minimum 50 and preferred 120, the result is 120, or 200 with a weight. The
      // inner max keeps the clamp bounds in order when the minimum is the larger.
      float required = std::clamp(innerSize, mn, std::max(mn, flex > 0 ? size : pref));
      float startOffset = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxisWithScale(child, axis, startOffset, required, scale);
      } else {
        float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        // The child keeps its own size and is aligned inside the room reserved for it: 200
        // reserved, 80 wide and alignment 0.5 shift it by 60.
        float offsetInCell = (required - own) * alignmentOnAxis;
        SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  // The total already includes padding, so it is compared with the full size. Spare room either
  // moves the whole block by its alignment, when nothing is flexible, or is split by weight: 60
  // spare over a total weight of 3 gives 20 per unit.
  float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(
          axis, GetTotalPreferredSize(axis) -
                    static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    else if (GetTotalFlexibleSize(axis) > 0)
      itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Below the preferred total, all children shrink by the same fraction towards their minimum:
  // size 150 between totals 100 and 200 gives 0.5. Equal totals are skipped to avoid dividing by
  // zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Clamp01((size - GetTotalMinSize(axis)) /
                         (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (int i = start; i != end; i += step) {
    RectTransform* child = rectChildren_[static_cast<size_t>(i)];
    float mn, pref, flex;
    GetChildSizes(child, axis, controlSize, forceExpand, mn, pref, flex);
    float scale = useScale ? ScaleOf(child, axis) : 1.0f;
    float childSize = Lerp(mn, pref, minMaxLerp) + flex * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
    } else {
      float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
      float offsetInCell = (childSize - own) * alignmentOnAxis;
      SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
    }
    // Advances by the allotted size, scaled, even if an uncontrolled child is smaller, so the next
    // child starts after the slot.
    pos += childSize * scale + spacing;
  }
}

}  // namespace engine
