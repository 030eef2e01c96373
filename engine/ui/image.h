#pragma once
// Draws a sprite over the rectangle: whole (simple), nine-sliced by the sprite's border,
// or partly filled (horizontal, vertical or radial), tinted by the colour. Without a sprite
// it draws the plain colour. Tiled draws as sliced.

#include "engine/ui/graphic.h"
#include "engine/ui/layout_utility.h"
#include "engine/world/sprite.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };
  // fillOrigin values: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial90
  // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2,
  // Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

  SpritePtr sprite() const { return sprite_; }
  void SetSprite(SpritePtr s);
  // Drawn instead of the sprite while set.
  SpritePtr overrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(SpritePtr s);
  SpritePtr activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

  Type type() const { return type_; }
  void SetType(Type t) { Set(type_, t); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { Set(preserveAspect_, v); }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) { Set(fillCenter_, v); }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { Set(fillMethod_, m); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { Set(fillAmount_, Clamp01(v)); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { Set(fillClockwise_, v); }
  int32_t fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int32_t v) { Set(fillOrigin_, v); }

  // Sizes the rectangle to the sprite's pixel size (at the sprite's pixels per unit).
  void SetNativeSize();
  // Sprite pixels per interface unit.
  float pixelsPerUnit() const;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int32_t layoutPriority() const override { return 0; }

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite_);
    v("type", type_);
    v("preserveAspect", preserveAspect_);
    v("fillCenter", fillCenter_);
    v("fillMethod", fillMethod_);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise_);
    v("fillOrigin", fillOrigin_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  template <class T>
  void Set(T& field, T v) {
    if (field == v) return;
    field = v;
    SetVerticesDirty();
  }
  Rect DrawingRect() const;
  void GenerateSimple(VertexHelper& vh, Rect r, Vec4 uv, Color32 c) const;
  void GenerateSliced(VertexHelper& vh, Rect r, Color32 c) const;
  void GenerateFilled(VertexHelper& vh, Rect r, Vec4 uv, Color32 c) const;

  SpritePtr sprite_;
  SpritePtr overrideSprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  int32_t fillOrigin_ = 0;
};

}  // namespace engine
