#pragma once
// Interface placement: a rectangle anchored to its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; the pivot is the fraction of this
// rectangle that sits at the anchored position. The local position stays the truth (tweens
// and SetLocalPosition move it), and the anchored position is read back from it; when the
// parent's rectangle changes, each child keeps its anchored position and size delta.

#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

// Components that want to hear when their object's rectangle changes size or pivot.
class IRectTransformDimensionsListener {
 public:
  virtual ~IRectTransformDimensionsListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Transform {
 public:
  enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

  // Anchors, pivot, position and size.
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect WorldRect() const;

  // Sizes with the anchors as they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, then places inset from it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Anchors, size and position at once, with one notification (layout groups use it).
  void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);

  // The parent's rectangle (a zero rectangle at the origin for a root).
  Rect ParentRect() const;
  RectTransform* parentRect() const;

  void CopyPlacementFrom(const Transform& other) override;
  void OnPlacementChanged() override;
  void OnDestroyRequested() override;

  // Serialisable placement.
  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", fieldAnchoredPosition_);
    v("sizeDelta", sizeDelta_);
  }
  // After Fields filled the values: places from them (the template loader calls it).
  void ApplyFields();

 protected:
  // Showing or hiding the object changes what the layout group above it places.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutRebuilder;
  // The layout group above (if any) lays out again: this object's size, scale or presence
  // changed. Nothing to do while that layout itself is placing it.
  void MarkParentLayout();
  Vec2 AnchorReference(const Rect& parent) const;
  Vec2 SizeIn(const Rect& parent) const;
  // Puts the pivot at the anchored position for the current parent rectangle.
  void PlaceAt(Vec2 anchored);
  // Parent's rectangle changed from old to its current value.
  void OnParentRectChanged(const Rect& oldParent);
  // Own rectangle changed (size or pivot): components hear it, children follow.
  void NotifyDimensionsChanged(const Rect& oldRect, bool forceChildren = false);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 fieldAnchoredPosition_{};
  // The parent rectangle the local position was last made against.
  Rect lastParent_{};
  bool placed_ = false;
  mutable Rect cachedRect_{};
  mutable uint64_t cachedGen_ = 0;
  Vec3 layoutScale_ = Vec3::One();  // the scale the layout above last heard of
  bool enabledOnce_ = false;
  bool layoutMarked_ = false;  // waiting in the layout rebuilder's list
};

}  // namespace engine
