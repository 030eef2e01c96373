/*
 * Scrolls content inside a view by moving its anchored position. Drag and wheel events set the
 * position at once; LateUpdate then adds what needs time, namely the glide after a drag, the
 * spring back from an edge and the change event. Limits are worked out from two bounds in the
 * view's local space, which are shared state: UpdateBounds must run before CalculateOffset, and
 * again after the content moves. Dragging suspends the glide and spring while the velocity for the
 * release is measured.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring toward target, as the standard smooth-damp does.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // A zero smooth time would divide by zero in the next line.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // The step passed the target, so it stops there with no speed left. The division needs dt above
  // zero, which LateUpdate checks before calling.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

// Turns an overshoot into a smaller visible one that approaches the view size but does not pass
// it. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = over < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * s;
}

// The corners go through world space into the view's space, so scale or rotation of the content is
// included.
ScrollRect::Bounds ScrollRect::GetContentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  auto corners = c->GetWorldCorners();
  Mat4 toView = v->WorldToLocalMatrix();
  Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 mx{-mn.x, -mn.y};
  for (auto& w : corners) {
    Vec3 p = toView.MultiplyPoint(w);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  return {mn, mx};
}

void ScrollRect::UpdateBounds() {
  RectTransform* v = viewRect();
  if (!v) return;
  Rect vr = v->rect();
  viewBounds_ = {vr.min(), vr.max()};
  contentBounds_ = GetContentBounds();
  RectTransform* c = content.Get();
  if (!c) return;
  // Content smaller than the view counts as the view's size, placed by its pivot.
  Vec2 size = contentBounds_.size();
  Vec2 center = contentBounds_.center();
  Vec2 excess = viewBounds_.size() - size;
  Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (At(excess, axis) > 0) {
      // Shifts the centre so that the padding falls on the side away from the pivot. In a view
      // from -100 to 100, content from 0 to 100 with pivot 1 has its centre moved from 50 to 0 and
      // then counts as filling the view, so it rests at the top.
      At(center, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewBounds_.size(), axis);
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that closes a gap at an edge if the content moved by delta. With the view
// at 0 to 100 and content at 0 to 300, a delta of 20 opens a gap on the left and gives -20. The
// small tolerance keeps rounding noise from counting as a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
  if (horizontal) {
    float maxOffset = viewBounds_.max.x - mx.x;
    float minOffset = viewBounds_.min.x - mn.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = viewBounds_.max.y - mx.y;
    float minOffset = viewBounds_.min.y - mn.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  // An axis that does not scroll keeps its present value, whatever the caller worked out for it.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (!(position == now)) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Pressing on gliding content stops it, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartLocalCursor_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(
      viewRect(), e.position, e.pressEventCamera(), pointerStartLocalCursor_);
  // Cursor and content are both recorded here, and each drag event measures from this pair. Errors
  // do not add up, and the rubber effect is not applied on top of itself.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
      !content)
    return;
  Vec2 localCursor;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position,
                                                                e.pressEventCamera(), localCursor))
    return;
  UpdateBounds();
  Vec2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // The full correction puts the content back at the edge; the elastic case then gives part of it
  // away again. Pulled 100 past the edge of a view of 200, it shows about 43 past it.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vec2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel up shows what is above: the content moves down
  // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel also
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  if (e.IsScrolling()) scrolling_ = true;
  Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; the spring in LateUpdate brings it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Layout may have resized the view or the content since the last event.
  UpdateBounds();
  float dt = Time::UnscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
      Vec2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
          float speed = At(velocity_, axis);
          // A wheel step in this frame makes the spring three times slower, so it does not fight
          // the wheel.
          float smoothTime = elasticity * (scrolling_ ? 3.0f : 1.0f);
          float now = At(c->anchoredPosition(), axis);
          At(position, axis) = SmoothDamp(now, now + At(offset, axis), speed, smoothTime, dt);
          // Speeds below one unit per second are cut to zero, as the decay alone would never quite
          // reach it.
          if (std::fabs(speed) < 1) speed = 0;
          At(velocity_, axis) = speed;
        } else if (inertia) {
          // Raising the rate to the power of dt makes the decay independent of the frame rate: a
          // rate of 0.1 leaves about 0.32 of the speed after half a second, however many frames
          // that took.
          At(velocity_, axis) *= std::pow(decelerationRate, dt);
          if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
          At(position, axis) += At(velocity_, axis) * dt;
        } else {
          At(velocity_, axis) = 0;
        }
      }
      if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
      // Blending evens out jerky pointer movement: a frame of 0.02 seconds takes over 0.2 of the
      // new speed. The cap stops long frames from overshooting it.
      velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(c->anchoredPosition() == prevPosition_)) {
    // The snapshot is taken before the listeners run, so a move made by one of them is noticed in
    // the next LateUpdate. The first pass always reports, as there is no snapshot yet.
    UpdatePrevData();
    onValueChanged.Invoke(normalizedPosition());
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  RectTransform* c = content.Get();
  prevPosition_ = c ? c->anchoredPosition() : Vec2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

// The hidden part before the view as a fraction of all that is hidden: content 300 long starting
// 50 before a view of 100 gives 50 / 200 = 0.25. When nothing is hidden, the answer is just 0 or
// 1.
float ScrollRect::NormalizedAxis(int axis) {
  UpdateBounds();
  float cs = At(contentBounds_.size(), axis), vs = At(viewBounds_.size(), axis);
  if (cs <= vs || Approximately(cs, vs))
    return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
  return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (cs - vs);
}

// The inverse of NormalizedAxis. The value is not clamped, and the position is set directly, so
// this also moves an axis on which scrolling is turned off.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  float contentMin = At(viewBounds_.min, axis) - value * hidden;
  Vec2 ap = c->anchoredPosition();
  float target = At(ap, axis) + contentMin - At(contentBounds_.min, axis);
  // Writing back a value just read changes nothing, so it does not stop a glide in progress.
  if (std::fabs(At(ap, axis) - target) > 0.01f) {
    At(ap, axis) = target;
    c->SetAnchoredPosition(ap);
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::normalizedPosition() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

// Clears the drag so that it cannot resume, and the speed so that no old glide continues once
// enabled again.
void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

}  // namespace engine
