#pragma once
// Clips the drawing and the ray hits of everything below to this object's rectangle.
// Mask hides its own graphic unless showMaskGraphic; RectMask2D has no graphic and a padding.
// Both clip to the rectangle (a mask sprite's transparent parts still count as inside).

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace engine {

class Mask : public Component, public ICanvasRaycastFilter, public IClipper {
 public:
  bool showMaskGraphic = true;

  bool IsRaycastLocationValid(Vec2 screenPoint, const IScreenCamera* eventCamera) const override;
  bool ClipWorldRect(Rect& out) const override;
  RectTransform* rectTransform() const;

  template <class V>
  void Fields(V& v) {
    v("showMaskGraphic", showMaskGraphic);
  }
};

class RectMask2D : public Component, public ICanvasRaycastFilter, public IClipper {
 public:
  // Inset from the rectangle's left, bottom, right and top edges.
  Vec4 padding{};

  bool IsRaycastLocationValid(Vec2 screenPoint, const IScreenCamera* eventCamera) const override;
  bool ClipWorldRect(Rect& out) const override;
  // The clip rectangle in local space.
  Rect canvasRect() const;
  RectTransform* rectTransform() const;

  template <class V>
  void Fields(V& v) {
    v("padding", padding);
  }
};

}  // namespace engine
