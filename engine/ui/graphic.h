#pragma once
// Base of everything the interface draws: colour, ray target flag, material, and a mesh in
// the object's local space that is rebuilt once a frame (layout phase) when marked dirty.
// The window draws mesh() with the object's world matrix, DrawColor() and ClipRect().

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class Material;  // named materials with float parameters (engine/world)
class IScreenCamera;

class Graphic : public Component, public IRectTransformDimensionsListener {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget = true;
  std::shared_ptr<Material> material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);

  // Selectable transitions tint and fade on top of the colour (instantly here).
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color tintColor() const { return tint_; }
  // Colour to draw with: colour x tint, alpha times the combined canvas-group alpha.
  Color DrawColor() const;

  // Rebuild requests; served in the next canvas pass.
  void SetVerticesDirty();
  void SetMaterialDirty();
  void SetLayoutDirty();
  void SetAllDirty();
  bool IsDirty() const { return dirty_; }
  // Fills the mesh now and lets the mesh modifiers on this object edit it.
  void Rebuild();
  const UIMesh& mesh() const { return mesh_; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object.
  Canvas* canvas() const;
  // The world-space clip rectangle of the masks above; false when nothing clips.
  bool ClipRect(Rect& out) const;
  // The drawn rectangle, snapped to pixels when the canvas asks for it.
  Rect GetPixelAdjustedRect() const;
  Vec2 PixelAdjustPoint(Vec2 local) const;

  // Whether a hit at this screen point counts, after the filters on this object and above
  // (canvas groups that block no rays, masks, other filters).
  virtual bool Raycast(Vec2 screenPoint, const IScreenCamera* eventCamera) const;

  void OnRectTransformDimensionsChange() override;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget);
  }

 protected:
  // Default: one quad over the rectangle in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

  Color color_ = Color::White();
  std::shared_ptr<Material> material_;

 private:
  Color tint_ = Color::White();
  bool dirty_ = false;
  UIMesh mesh_;
};

// Components that turn ray hits away (canvas groups, masks).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const IScreenCamera* eventCamera) const = 0;
};

// Components that clip their descendants' drawing to a world rectangle (masks).
class IClipper {
 public:
  virtual ~IClipper() = default;
  // False when the clipper is off.
  virtual bool ClipWorldRect(Rect& out) const = 0;
};

}  // namespace engine
