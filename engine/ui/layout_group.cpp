/*
 * Supplies the arithmetic layout groups share: gathering the children that take part, turning
 * alignment and padding into a start offset, and writing child placements. The horizontal input
 * step fills rectChildren_, and the list stands until that step runs again, so later steps of a
 * pass depend on it. Enabling, disabling and SetDirty hand the group's own rectangle to
 * LayoutRebuilder, which finds the root to rebuild.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
  return ComponentCast<RectTransform>(transform());
}

// Refills the list from scratch, so children removed, deactivated or set to ignore layout since
// the last pass drop out.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  GameObject* g = gameObject();
  for (size_t i = 0; i < g->childCount(); ++i) {
    GameObject* ch = g->GetChild(i);
    if (!ch->IsAlive() || !ch->activeInHierarchy()) continue;
    auto* r = ComponentCast<RectTransform>(ch->transform());
    if (!r || LayoutUtility::IgnoresLayout(r)) continue;
    rectChildren_.push_back(r);
  }
}

// Reads the anchor as a 3 by 3 grid, column from the remainder and row from the quotient, so it
// relies on the order of the enum. Value 5 gives 1 on axis 0 and 0.5 on axis 1.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding +
                   static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  Rect r = rectTransform()->rect();
  float available = axis == 0 ? r.width : r.height;
  // With width 200, padding 10 on each side and content 100, required is 120 and surplus 80;
  // centred, the block starts at 10 + 40 = 50. Oversized content makes the surplus negative, which
  // pulls a centred or far-aligned block back towards or past the near edge.
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float mn, float pref, float flex, int axis) {
  totalMin_[axis] = mn;
  totalPreferred_[axis] = pref;
  totalFlexible_[axis] = flex;
}

namespace {
void PlaceAlong(RectTransform* rect, int axis, float pos, float size, float scale) {
  // Anchored at the parent's top-left corner so positions read from the top-left.
  Vec2 amin = rect->anchorMin(), amax = rect->anchorMax();
  Vec2 sd = rect->sizeDelta();
  Vec2 piv = rect->pivot();
  Vec2 ap = rect->anchoredPosition();
  if (axis == 0) {
    amin.x = amax.x = 0;
    sd.x = size;
    // The position is that of the pivot, not the edge: pos 10, size 100, pivot 0.5 and scale 1
    // give 60.
    ap.x = pos + size * piv.x * scale;
  } else {
    amin.y = amax.y = 1;
    sd.y = size;
    // Distance down is negative here and the pivot's share is taken from the top; the same numbers
    // give -60.
    ap.y = -pos - size * (1 - piv.y) * scale;
  }
  rect->SetPlacement(amin, amax, sd, ap);
}
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
  SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
  SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos,
                                             float scale) {
  if (!rect) return;
  PlaceAlong(rect, axis, pos, axis == 0 ? rect->sizeDelta().x : rect->sizeDelta().y, scale);
}
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                             float scale) {
  if (!rect) return;
  PlaceAlong(rect, axis, pos, size, scale);
}

void LayoutGroup::SetDirty() {
  if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

uint64_t LayoutGroup::Signature() const {
  SignatureHash s;
  s.Add(padding);
  s.Add(childAlignment);
  return s.h;
}

void LayoutGroup::OnEnable() {
  UISystem::Install();
  UISystem::AddWatched(this);
  SetDirty();
}

void LayoutGroup::OnDisable() {
  // The parent layout (if any) no longer sees this group's sizes.
  if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine
