#pragma once
// Base of the layout groups: padding, child alignment, the children that take part, and the
// sizes the group itself asks for. The fields are plain; the next canvas pass notices any
// change to them (or to the children taking part) and rebuilds.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_generator.h"  // TextAnchor

namespace engine {

struct RectOffset {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t horizontal() const { return left + right; }
  int32_t vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public IRectTransformDimensionsListener {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int32_t layoutPriority() const override { return 0; }

  RectTransform* rectTransform() const;
  // The active children that take part (not ignoring layout), in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetDirty();
  // A fingerprint of the group's own settings, its plain fields; the canvas pass rebuilds when
  // it changes. Sizes, children and their sizes mark the rebuild themselves when they change.
  virtual uint64_t Signature() const;
  // The fingerprint the last canvas pass saw.
  uint64_t& lastSignature() { return lastSignature_; }

  void OnRectTransformDimensionsChange() override { SetDirty(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChildrenChanged() override { SetDirty(); }

  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // Where a block of this size (padding excluded) starts along the axis, for the alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Places a child from the top-left corner (axis 1 measures down from the top).
  static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
  static void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scale);
  static void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                         float scale);

  std::vector<RectTransform*> rectChildren_;

 private:
  std::array<float, 2> totalMin_{}, totalPreferred_{}, totalFlexible_{};
  uint64_t lastSignature_ = 0;
  bool watched_ = false;  // in the canvas pass's registry
  friend class UISystem;
};

// Fingerprint helper.
struct SignatureHash {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
};

}  // namespace engine
