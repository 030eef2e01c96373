#pragma once
// Sizes its own rectangle to the minimum or preferred size of what is on it (a layout group,
// a text, an image).

#include "engine/core/component.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ContentSizeFitter : public Component,
                          public ILayoutSelfController,
                          public IRectTransformDimensionsListener {
 public:
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void SetDirty();
  uint64_t Signature() const;
  // The fingerprint the last canvas pass saw.
  uint64_t& lastSignature() { return lastSignature_; }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

  template <class V>
  void Fields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override { SetDirty(); }

 private:
  void Fit(int axis);
  uint64_t lastSignature_ = 0;
  bool watched_ = false;  // in the canvas pass's registry
  friend class UISystem;
};

}  // namespace engine
