/*
 * Declares one shared row-and-column algorithm and two thin classes that choose its direction.
 * Each override passes an axis (0 horizontal, 1 vertical) and a fixed isVertical flag, so a row
 * and a column differ only in which axis is summed and which takes the largest child.
 */
#pragma once
// Children in a row or a column: spacing between them, sizes either left to the children or
// controlled by the group (from min, preferred and flexible sizes), with optional expansion
// into the spare room.

#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Expansion gives a child a flexible weight of at least 1; with size control off, it moves the
  // child within a wider slot without resizing it.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  uint64_t Signature() const override;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
    v("spacing", spacing);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childScaleWidth", childScaleWidth);
    v("childScaleHeight", childScaleHeight);
    v("reverseArrangement", reverseArrangement);
  }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  // Reads the totals left by CalcAlongAxis, so that call must come first for the same axis.
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    // Only the horizontal pass calls the base; the vertical pass works on the same rectChildren_,
    // so horizontal must come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine
