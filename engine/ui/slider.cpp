/*
 * Keeps a number within a range, shows it through the anchors of the fill and the handle, and
 * turns pointer positions back into numbers. Pointer input becomes a 0..1 fraction and then a
 * value, which Set clamps, stores, draws and reports, in that order, so a listener already sees
 * the new state.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits may be given in either order; NaN and both infinities become the lower one.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  if (!std::isfinite(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
  // Avoids a division by zero. A reversed range still works: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (Approximately(minValue_, maxValue_)) return 0;
  return Clamp01((value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  float before = value();
  value_ = nv;
  UpdateVisuals();
  if (notify && nv != before) onValueChanged.Invoke(nv);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* f = fillRect.Get()) {
    // At 0.25 the fill spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed; the other axis
    // stays stretched.
    Vec2 amin{0, 0}, amax{1, 1};
    if (reverse())
      (a == 0 ? amin.x : amin.y) = 1 - n;
    else
      (a == 0 ? amax.x : amax.y) = n;
    f->SetAnchorMin(amin);
    f->SetAnchorMax(amax);
  }
  if (RectTransform* h = handleRect.Get()) {
    Vec2 amin{0, 0}, amax{1, 1};
    float p = reverse() ? 1 - n : n;
    (a == 0 ? amin.x : amin.y) = p;
    (a == 0 ? amax.x : amax.y) = p;
    h->SetAnchorMin(amin);
    h->SetAnchorMax(amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->parentRect();
  if (!area) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position,
                                                                e.pressEventCamera(), local))
    return;
  Rect r = area->rect();
  int a = axis();
  float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With a left edge of -50 and a width of 100, a local x of -25 gives 0.25.
  float n = Clamp01(((a == 0 ? local.x : local.y) - (a == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(reverse() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // Tested before the base call, which would record the press even on a control that is not
  // interactable.
  if (e.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a loaded value and the anchors into line without telling listeners.
  Set(value_, false);
}

}  // namespace engine
