#pragma once
// A scroll view: the content moves inside the viewport by drag, wheel or code, with elastic,
// clamped or unrestricted edges and inertia after a drag. onValueChanged fires with the
// normalized position in every frame the content moved, whatever moved it (drag, inertia,
// a tween, a direct position set), in the late update after tweens.
//
// The drag handlers are virtual so a subclass can route drags elsewhere.

#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  using ScrollRectEvent = UIEvent<Vec2>;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle when none
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the velocity left after a second
  float scrollSensitivity = 1;
  ScrollRectEvent onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  // Ends the inertial (and elastic) movement where it is.
  void StopMovement() { velocity_ = {}; }

  // 0..1 along each axis: 0 shows the content's left or bottom edge, 1 its right or top.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float v);

  RectTransform* viewRect() const;
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
  }

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  virtual void SetContentAnchoredPosition(Vec2 position);

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds();
  Bounds GetContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetNormalizedAxis(float value, int axis);
  float NormalizedAxis(int axis);
  void UpdatePrevData();
  static float RubberDelta(float overStretching, float viewSize);

  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vec2 velocity_;
  Vec2 prevPosition_;
  Vec2 pointerStartLocalCursor_;
  Vec2 contentStartPosition_;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool hasPrev_ = false;
};

}  // namespace engine
