/*
 * Holds fixed layout sizes, a priority and an ignore flag for one object, and offers them through
 * the interfaces that LayoutUtility queries. A setter goes through Set, which stores a changed
 * value and calls SetDirty; enabling, disabling and reparenting call SetDirty directly. The
 * rebuild that follows reads the values back through the getters.
 */
#pragma once
// Overrides the sizes an object asks of the layout group above it, or takes it out of
// layout altogether. Negative sizes mean "not set".

#include "engine/core/component.h"
#include "engine/ui/layout_utility.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
 public:
  // Each setter asks the layout above to rebuild.
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { Set(ignoreLayout_, v); }
  float minWidth() const override { return minWidth_; }
  void SetMinWidth(float v) { Set(minWidth_, v); }
  float minHeight() const override { return minHeight_; }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  float preferredWidth() const override { return preferredWidth_; }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  float preferredHeight() const override { return preferredHeight_; }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  float flexibleWidth() const override { return flexibleWidth_; }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  float flexibleHeight() const override { return flexibleHeight_; }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  int32_t layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int32_t v) { Set(layoutPriority_, v); }

  // The sizes are stored settings, so a layout pass has nothing to compute here.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  void SetDirty();

  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout_);
    v("minWidth", minWidth_);
    v("minHeight", minHeight_);
    v("preferredWidth", preferredWidth_);
    v("preferredHeight", preferredHeight_);
    v("flexibleWidth", flexibleWidth_);
    v("flexibleHeight", flexibleHeight_);
    v("layoutPriority", layoutPriority_);
  }

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }

 private:
  // Marks a rebuild only on a real change, so assigning the same value again costs one comparison.
  template <class T>
  void Set(T& field, T v) {
    if (field == v) return;
    field = v;
    SetDirty();
  }
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  // One above the 0 that Image and LayoutGroup report, so a size set here wins over theirs on the
  // same object, while a size left at -1 falls through to them.
  int32_t layoutPriority_ = 1;
};

}  // namespace engine
