/*
 * Walks the object tree depth first and collects the graphics under a screen point, then sorts
 * them topmost first. RaycastAll starts one Walker at the roots of the active and persistent
 * scenes; Raycast starts one at its own object. Each Visit gets its Context by value, so canvas,
 * camera and placement changes reach the subtree but not siblings, while the depth counter and
 * result list are shared by the whole walk. A graphic must pass the rectangle test before its own
 * Raycast filters are asked.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/screen_camera.h"

namespace engine {

namespace {

struct Context {
  const Canvas* sortCanvas = nullptr;
  const Canvas* root = nullptr;
  const IScreenCamera* camera = nullptr;
  bool overlay = true;
  // The object's world placement as scale and offset while nothing above is rotated.
  bool axisAligned = true;
  float sx = 1, sy = 1, tx = 0, ty = 0;
  // The screen point in world space, when the camera looks straight along z.
  bool haveWorldPoint = false;
  Vec2 worldPoint;
};

struct Walker {
  Vec2 point;
  int32_t depth = 0;
  std::vector<RaycastResult>* out;

  // The quick path undoes the accumulated offset and scale: with sx = 2 and tx = 100, world x 140
  // is local x 20. Rotation, a zero scale (which would divide by zero) or a camera whose points
  // shift with depth go through the general conversion.
  bool Contains(RectTransform* rt, const Context& ctx) const {
    if (ctx.axisAligned && ctx.haveWorldPoint && ctx.sx != 0 && ctx.sy != 0) {
      Vec2 local{(ctx.worldPoint.x - ctx.tx) / ctx.sx, (ctx.worldPoint.y - ctx.ty) / ctx.sy};
      return rt->rect().Contains(local);
    }
    return RectTransformUtility::RectangleContainsScreenPoint(rt, point, ctx.camera);
  }

  // Fixes the camera and overlay state for a whole canvas tree. A canvas without an event camera
  // counts as overlay, except in world space, which is never overlay and takes its camera from
  // worldCamera.
  void StartCanvas(Context& ctx, Canvas* cv) const {
    ctx.root = cv;
    ctx.sortCanvas = cv;
    ctx.overlay = cv->renderMode == Canvas::RenderMode::ScreenSpaceOverlay || !cv->eventCamera();
    ctx.camera = ctx.overlay ? nullptr : cv->eventCamera();
    if (cv->renderMode == Canvas::RenderMode::WorldSpace) {
      ctx.overlay = false;
      ctx.camera = AsScreenCamera(cv->worldCamera.Get());
    }
    if (!ctx.camera) {
      // Without a camera, screen and world coordinates are taken as the same.
      ctx.haveWorldPoint = true;
      ctx.worldPoint = point;
    } else {
      // Two depths on the same screen point show whether x and y depend on depth; if they do, one
      // world point cannot stand for the ray.
      Vec3 a = ctx.camera->ScreenToWorldPoint({point.x, point.y, 0});
      Vec3 b = ctx.camera->ScreenToWorldPoint({point.x, point.y, 1});
      ctx.haveWorldPoint = a.x == b.x && a.y == b.y;
      ctx.worldPoint = {a.x, a.y};
    }
  }

  void Visit(GameObject* g, Context ctx) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    Transform* t = g->transform();
    Vec3 e = t->localEulerAngles();
    // Stays off for the whole subtree, since scale and offset alone cannot describe anything below
    // a rotated object.
    if (e.x != 0 || e.y != 0 || e.z != 0) ctx.axisAligned = false;
    if (ctx.axisAligned) {
      Vec3 p = t->localPosition(), s = t->localScale();
      // The offset must be updated before the scale, because a local position is measured in the
      // parent's scale. From tx = 10 and sx = 2, a child at x = 5 with scale 3 gets tx = 20 and sx
      // = 6.
      ctx.tx += ctx.sx * p.x;
      ctx.ty += ctx.sy * p.y;
      ctx.sx *= s.x;
      ctx.sy *= s.y;
    }
    // A canvas on this object starts (or re-sorts) a context.
    for (auto& c : g->components()) {
      if (!c->IsAlive()) continue;
      auto* cv = ComponentCast<Canvas>(c.get());
      if (!cv) continue;
      if (!cv->enabled()) return;  // a disabled canvas draws nothing below it
      // A disabled raycaster beside the canvas ends the visit here, so nested canvases below are
      // skipped as well.
      for (auto& o : g->components())
        if (auto* gr = ComponentCast<GraphicRaycaster>(o.get());
            gr && o->IsAlive() && !gr->enabled())
          return;
      // Only the outermost canvas sets camera and overlay. A nested one can at most replace the
      // sorting source, and without overrideSorting it changes nothing.
      if (!ctx.root)
        StartCanvas(ctx, cv);
      else if (cv->overrideSorting)
        ctx.sortCanvas = cv;
      break;
    }
    if (ctx.root) {
      for (auto& c : g->components()) {
        if (!c->IsAlive()) continue;
        auto* gr = ComponentCast<Graphic>(c.get());
        if (!gr || !gr->isActiveAndEnabled()) continue;
        // Counted before the ray-target test, so depth follows drawing order over all active
        // graphics, hit or not. Parents are numbered before their children, which therefore win
        // ties.
        int32_t d = depth++;
        if (!gr->raycastTarget) continue;
        RectTransform* rt = gr->rectTransform();
        if (!rt || !Contains(rt, ctx)) continue;
        if (!gr->Raycast(point, ctx.camera)) continue;
        RaycastResult r;
        r.gameObject = g;
        r.graphic = gr;
        r.depth = d;
        r.sortingLayer = ctx.sortCanvas->sortingLayerValue();
        r.sortingOrder = ctx.sortCanvas->sortingOrder;
        r.overlay = ctx.overlay;
        r.screenPosition = point;
        Vec3 w;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, ctx.camera, w))
          r.worldPosition = w;
        r.eventCamera = ctx.camera;
        out->push_back(r);
      }
    }
    for (size_t i = 0; i < g->childCount(); ++i) Visit(g->GetChild(i), ctx);
  }
};

void Sort(std::vector<RaycastResult>& results) {
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) {
                     if (a.overlay != b.overlay) return a.overlay;
                     if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                     return a.depth > b.depth;
                   });
}

}  // namespace

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> results;
  // One walker serves both scenes, so depth keeps rising from the active scene into the persistent
  // one.
  Walker w{screenPoint, 0, &results};
  auto& rt = Runtime::Get();
  for (Scene* s : {rt.ActiveScene(), rt.PersistentScene()}) {
    if (!s) continue;
    for (size_t i = 0; i < s->roots().size(); ++i) w.Visit(s->roots()[i].get(), Context{});
  }
  Sort(results);
  return results;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) const {
  std::vector<RaycastResult> mine;
  Walker w{eventData.position, 0, &mine};
  GameObject* g = gameObject();
  if (!g->activeInHierarchy()) return;
  // Depth counts only within this canvas here; the sort is the same. The world placement
  // above the canvas goes through the general conversion.
  Context ctx;
  // A fresh Context starts with identity placement, which is right only when no parent could add
  // an offset or scale.
  ctx.axisAligned = g->parent() == nullptr;
  w.Visit(g, ctx);
  Sort(mine);
  // Hits are sorted apart and appended, leaving entries the caller already had in their place.
  results.insert(results.end(), mine.begin(), mine.end());
}

}  // namespace engine
