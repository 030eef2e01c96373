/*
 * Derives a rectangle from anchors, pivot and size delta against the parent's rectangle, and keeps
 * the local position in step with it. Most setters follow one order: read the old rectangle and
 * anchored position, change the field, place again, then notify. A notification marks the layout
 * above, tells the listeners and lets child rectangles re-place themselves, which may pass the
 * change further down. The parent rectangle last placed against is remembered, so a later change
 * can be measured from it.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

namespace {
// Bumped whenever a transform is swapped for another, which can change a parent's rectangle
// without telling the children; every cached rectangle is then stale.
uint64_t g_rectGeneration = 1;
}  // namespace

// Null for a root and also under a parent with a plain transform; both are then placed against a
// zero rectangle.
RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  return p ? ComponentCast<RectTransform>(p) : nullptr;
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

// With equal anchors the size delta is the size itself; with spread anchors it is added to the
// span. In a parent 200 wide, anchors 0 and 1 with a delta of -20 give 180.
Vec2 RectTransform::SizeIn(const Rect& parent) const {
  return {sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * parent.width,
          sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * parent.height};
}

// The point anchored positions count from: the pivot's fraction of the way between the anchors.
// For a parent from -100 to 100, anchors 0.25 and 0.75 and pivot 0.5 give 0.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  return {parent.x + parent.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
          parent.y + parent.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

Rect RectTransform::rect() const {
  // The generation starts at 1 and only grows, so setting cachedGen_ to 0 always forces a new
  // computation. That computation asks the parent first and so may climb the whole chain.
  if (cachedGen_ == g_rectGeneration) return cachedRect_;
  Vec2 s = SizeIn(ParentRect());
  cachedRect_ = {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  cachedGen_ = g_rectGeneration;
  return cachedRect_;
}

Vec2 RectTransform::anchoredPosition() const {
  Vec2 ref = AnchorReference(ParentRect());
  return {localPosition_.x - ref.x, localPosition_.y - ref.y};
}

Vec3 RectTransform::anchoredPosition3D() const {
  Vec2 a = anchoredPosition();
  return {a.x, a.y, localPosition_.z};
}

// Has to run after the anchor or pivot fields change, as the reference point is computed from
// them. It records the parent rectangle and drops the cached one, but notifies nobody; that is
// left to the caller.
void RectTransform::PlaceAt(Vec2 anchored) {
  Rect parent = ParentRect();
  Vec2 ref = AnchorReference(parent);
  localPosition_.x = ref.x + anchored.x;
  localPosition_.y = ref.y + anchored.y;
  lastParent_ = parent;
  placed_ = true;
  cachedGen_ = 0;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  // An equal position is not enough to return: the parent rectangle it was made against must also
  // be current, or lastParent_ would stay stale.
  if (placed_ && v == anchoredPosition() && lastParent_ == ParentRect()) return;
  PlaceAt(v);
  // The qualified call runs the base version only; PlaceAt has already done the bookkeeping of
  // this class's override.
  Transform::OnPlacementChanged();
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
  localPosition_.z = v.z;
  SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetAnchorMin(Vec2 v) {
  if (v == anchorMin_) return;
  // Both values depend on the anchors, so they are read before the assignment. Putting the same
  // anchored position back moves the local position along with the new anchors.
  Rect old = rect();
  Vec2 ap = anchoredPosition();
  anchorMin_ = v;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  if (v == anchorMax_) return;
  Rect old = rect();
  Vec2 ap = anchoredPosition();
  anchorMax_ = v;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

void RectTransform::SetPivot(Vec2 v) {
  if (v == pivot_) return;
  Rect old = rect();
  Vec2 ap = anchoredPosition();
  pivot_ = v;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  Rect old = rect();
  Vec2 ap = anchoredPosition();
  sizeDelta_ = v;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

// With anchors 0 and 1, anchored position 0, pivot 0.5 and size delta -20, the offsets are 10 and
// -10: an inset of 10 on either side.
Vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

// Moves the lower-left corner and leaves offsetMax where it was. With pivot 0.5, size delta 100
// and position 0, going from -50 to -30 gives size delta 80 and position 10, so the upper offset
// is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  Vec2 ap = anchoredPosition() + Vec2::Scale(offset, Vec2{1, 1} - pivot_);
  Rect old = rect();
  sizeDelta_ -= offset;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  // Weighted by the pivot rather than its complement, because here the lower-left corner has to
  // stay put.
  Vec2 ap = anchoredPosition() + Vec2::Scale(offset, pivot_);
  Rect old = rect();
  sizeDelta_ += offset;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
          Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  Mat4 m = LocalToWorldMatrix();
  for (auto& p : c) p = m.MultiplyPoint(p);
  return c;
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

// Solves SizeIn for the size delta: a width of 150 in a parent 200 wide with anchors 0 and 1 needs
// -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 s = sizeDelta_;
  Rect parent = ParentRect();
  if (axis == Axis::Horizontal)
    s.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    s.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(s);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Rect old = rect();
  Vec2 ap = anchoredPosition();
  float piv = vertical ? pivot_.y : pivot_.x;
  // The position counts from the chosen edge to the pivot, negative when going inwards from the
  // right or top. Inset 10, size 50 and pivot 0.5 give 35 from the left edge or -35 from the right
  // one.
  float pos = end ? (-inset - size * (1 - piv)) : (inset + size * piv);
  if (vertical) {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    ap.y = pos;
  } else {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    ap.x = pos;
  }
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
}

void RectTransform::SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta,
                                 Vec2 anchoredPosition) {
  Vec2 ap = anchoredPosition;
  // Layout passes may repeat the same values, so an unchanged placement returns before any
  // notification goes out.
  if (placed_ && anchorMin == anchorMin_ && anchorMax == anchorMax_ && sizeDelta == sizeDelta_ &&
      lastParent_ == ParentRect() && ap == this->anchoredPosition())
    return;
  Rect old = rect();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  sizeDelta_ = sizeDelta;
  PlaceAt(ap);
  NotifyDimensionsChanged(old);
  Transform::OnPlacementChanged();
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
  // Descendants cache sizes derived from this rectangle, so the copy makes them all compute again.
  ++g_rectGeneration;
  Transform::CopyPlacementFrom(other);
  // Keeps the copied scale from looking like a fresh change at the next OnPlacementChanged.
  layoutScale_ = localScale_;
  if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
    anchorMin_ = r->anchorMin_;
    anchorMax_ = r->anchorMax_;
    pivot_ = r->pivot_;
    sizeDelta_ = r->sizeDelta_;
    // The local position was made against that parent rectangle: a copy placed elsewhere
    // re-places its children from it.
    lastParent_ = r->lastParent_;
    placed_ = r->placed_;
  }
}

// Fields writes the members directly, past the setters, so the placing and notifying they would
// have done happens here in one go.
void RectTransform::ApplyFields() {
  Rect old = rect();
  PlaceAt(fieldAnchoredPosition_);
  // Children placed while this object had no rectangle yet follow it now.
  NotifyDimensionsChanged(old, true);
  Transform::OnPlacementChanged();
}

void RectTransform::OnPlacementChanged() {
  // A new parent (or a moved local position): the anchored position is read back from the
  // local position, and a size that follows the new parent's rectangle is announced.
  cachedGen_ = 0;
  if (!(localScale_ == layoutScale_)) {
    layoutScale_ = localScale_;
    if (gameObject() && gameObject()->activeInHierarchy()) MarkParentLayout();
  }
  Rect parent = ParentRect();
  Rect oldParent = lastParent_;
  bool wasPlaced = placed_;
  lastParent_ = parent;
  placed_ = true;
  // Only a size that really differs is announced. When the parent grows from 200 to 300, a child
  // with anchors 0 and 1 changes size, while one with both anchors at 0.5 does not.
  if (wasPlaced && !(parent == oldParent)) {
    Vec2 so = SizeIn(oldParent), sn = SizeIn(parent);
    if (!(so == sn)) NotifyDimensionsChanged({-pivot_.x * so.x, -pivot_.y * so.y, so.x, so.y});
  }
}

void RectTransform::OnParentRectChanged(const Rect& callerOld) {
  // The local position was last made against lastParent_ (or, never placed, against the
  // parent's rectangle as it was before this change).
  cachedGen_ = 0;
  Rect oldParent = placed_ ? lastParent_ : callerOld;
  if (oldParent == ParentRect()) {
    lastParent_ = oldParent;
    placed_ = true;
    return;
  }
  Vec2 oldRef = AnchorReference(oldParent);
  // The anchored position is recovered against the old parent, then applied to the new one. For a
  // child anchored at 1 in a parent growing from -100..100 to -150..150, local x 80 reads as -20
  // and becomes 130.
  Vec2 ap{localPosition_.x - oldRef.x, localPosition_.y - oldRef.y};
  Vec2 so = SizeIn(oldParent);
  PlaceAt(ap);
  // PlaceAt has just stored the current parent rectangle in lastParent_, so this is the new size.
  Vec2 sn = SizeIn(lastParent_);
  if (!(so == sn)) NotifyDimensionsChanged({-pivot_.x * so.x, -pivot_.y * so.y, so.x, so.y});
}

// Forcing reaches the direct children even when this rectangle is unchanged, but the listeners and
// the layout above hear only of a real change.
void RectTransform::NotifyDimensionsChanged(const Rect& oldRect, bool forceChildren) {
  Rect now = rect();
  bool changed = !(now == oldRect);
  if (!changed && !forceChildren) return;
  GameObject* g = gameObject();
  if (!g || !g->IsAlive()) return;
  if (changed) {
    if (g->activeInHierarchy()) MarkParentLayout();
    // Listeners may run code that alters the component list, so the loop uses an index and reads
    // the size on each pass.
    for (size_t i = 0; i < g->components().size(); ++i) {
      Component* c = g->components()[i].get();
      if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
      if (auto* l = ComponentCast<IRectTransformDimensionsListener>(c))
        l->OnRectTransformDimensionsChange();
    }
  }
  for (size_t i = 0; i < g->childCount(); ++i) {
    GameObject* ch = g->GetChild(i);
    if (!ch->IsAlive()) continue;
    // A child whose own size comes out the same moves but does not notify, so the walk down ends
    // there.
    if (auto* r = ComponentCast<RectTransform>(ch->transform())) r->OnParentRectChanged(oldRect);
  }
}

void RectTransform::MarkParentLayout() {
  if (RectTransform* p = parentRect(); p && !LayoutRebuilder::IsInRebuild(p))
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

// The layout above is marked on each enable, the children only on the first one.
void RectTransform::OnEnable() {
  MarkParentLayout();
  if (enabledOnce_) return;
  enabledOnce_ = true;
  // A transform swapped in under existing children changes their parent rectangle unasked.
  GameObject* g = gameObject();
  for (size_t i = 0; i < g->childCount(); ++i)
    if (auto* r = ComponentCast<RectTransform>(g->GetChild(i)->transform()))
      LayoutRebuilder::MarkLayoutForRebuild(r);
}

void RectTransform::OnDisable() { MarkParentLayout(); }

void RectTransform::OnDestroyRequested() {
  if (gameObject()->activeInHierarchy()) MarkParentLayout();
}

}  // namespace engine
