/*
 * Keeps a drawable's colour, tint and mesh, and works out how it is clipped and hit. Setters that
 * change the look go through SetVerticesDirty, which queues the object with UISystem once; Rebuild
 * later clears the flag, has OnPopulateMesh fill a helper, passes it through the mesh modifiers
 * and stores the result. Tint and group alpha stay out of the mesh and are combined in DrawColor,
 * so fading needs no rebuild. Canvas, clip and ray queries walk up the parents on each call and
 * cache nothing.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

// With useAlpha off the tint keeps its present alpha, so an earlier CrossFadeAlpha survives a
// colour change.
void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  tint_ = {target.r, target.g, target.b, useAlpha ? target.a : tint_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { tint_.a = alpha; }

Color Graphic::DrawColor() const {
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  c.a *= CanvasGroup::CombinedAlpha(gameObject());
  // A mask that hides its own graphic only zeroes the alpha; the mesh is still built.
  if (auto* m = GetComponent<Mask>(); m && m->isActiveAndEnabled() && !m->showMaskGraphic) c.a = 0;
  return c;
}

void Graphic::SetVerticesDirty() {
  // The flag means "already queued": further changes before the next Rebuild add no second entry.
  if (dirty_) return;
  dirty_ = true;
  UISystem::MarkGraphicDirty(this);
}
void Graphic::SetMaterialDirty() { SetVerticesDirty(); }
void Graphic::SetLayoutDirty() {
  if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::Rebuild() {
  // Cleared before the mesh is filled, so a change made by OnPopulateMesh or a modifier queues the
  // graphic again instead of being lost.
  dirty_ = false;
  // One helper kept for every rebuild (its lists keep their storage), unless a rebuild runs
  // inside another.
  thread_local VertexHelper kept;
  thread_local bool inUse = false;
  VertexHelper local;
  VertexHelper& vh = inUse ? local : kept;
  const bool outer = !inUse;
  inUse = true;
  vh.Clear();
  // The destructor frees the kept helper on every way out, exceptions included, and only for the
  // outermost rebuild; a nested one must leave the flag set for its caller.
  struct Release {
    bool outer;
    ~Release() {
      if (outer) inUse = false;
    }
  } release{outer};
  OnPopulateMesh(vh);
  GameObject* g = gameObject();
  // Modifiers run in component order, each on the previous one's output. Indexing with a fresh
  // size() keeps the loop valid if a modifier adds a component.
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* m = dynamic_cast<IMeshModifier*>(c)) m->ModifyMesh(vh);
  }
  vh.FillMesh(mesh_);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetPixelAdjustedRect();
  Color32 c = Color32::FromColor(color_);
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0, 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1, 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1, 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0, 0, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (auto& c : g->components())
      if (c->IsAlive() && c->enabled())
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) return cv;
  return nullptr;
}

bool Graphic::ClipRect(Rect& out) const {
  bool any = false;
  // Starts at the parent, so a clipper never cuts a graphic on its own object.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    for (auto& c : g->components()) {
      if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
      auto* clip = dynamic_cast<IClipper*>(c.get());
      Rect r;
      if (!clip || !clip->ClipWorldRect(r)) continue;
      if (!any) {
        out = r;
        any = true;
      } else {
        float x0 = std::max(out.xMin(), r.xMin()), y0 = std::max(out.yMin(), r.yMin());
        float x1 = std::min(out.xMax(), r.xMax()), y1 = std::min(out.yMax(), r.yMax());
        // Clippers that do not overlap give an empty rectangle, not a negative one: x ranges 0..10
        // and 20..30 give x0 = 20 and x1 = 10, stored as 20..20. The result is still true, as
        // clipping applies.
        out = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
      }
    }
  return any;
}

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Canvas* cv = canvas();
  if (!cv || !cv->rootCanvas()->pixelPerfect) return rt->rect();
  return RectTransformUtility::PixelAdjustRect(rt, cv);
}

Vec2 Graphic::PixelAdjustPoint(Vec2 local) const {
  Canvas* cv = canvas();
  if (!cv || !cv->rootCanvas()->pixelPerfect) return local;
  return RectTransformUtility::PixelAdjustPoint(local, transform(), cv);
}

bool Graphic::Raycast(Vec2 sp, const IScreenCamera* cam) const {
  if (!isActiveAndEnabled()) return false;
  if (!CanvasGroup::CombinedBlocksRaycasts(gameObject())) return false;
  // One refusing filter anywhere up the chain is enough to reject the hit, starting with those on
  // this object.
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (auto& c : g->components()) {
      if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get()))
        if (!f->IsRaycastLocationValid(sp, cam)) return false;
    }
  return true;
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

void Graphic::OnEnable() {
  UISystem::Install();
  // A flag left over from before would make SetVerticesDirty return early and the graphic would
  // not be queued.
  dirty_ = false;
  SetAllDirty();
}

void Graphic::OnDisable() { SetLayoutDirty(); }

void Graphic::OnTransformParentChanged() { SetAllDirty(); }

}  // namespace engine
