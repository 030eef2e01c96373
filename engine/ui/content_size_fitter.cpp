/*
 * Resizes a rectangle to its measured minimum or preferred size per axis, and requests a layout
 * rebuild when it is switched on or off.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_system.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // An unconstrained axis keeps whatever size it already has.
  if (mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                        : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform()))
    LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// The modes are public fields that can change without a call, so comparing this hash with an
// earlier one reveals an edit.
uint64_t ContentSizeFitter::Signature() const {
  SignatureHash s;
  s.Add(horizontalFit);
  s.Add(verticalFit);
  return s.h;
}

void ContentSizeFitter::OnEnable() {
  UISystem::Install();
  UISystem::AddWatched(this);
  SetDirty();
}

}  // namespace engine
