#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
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
};

struct Walker {
  Vec2 point;
  int32_t depth = 0;
  std::vector<RaycastResult>* out;

  void Visit(GameObject* g, Context ctx) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    // A canvas on this object starts (or re-sorts) a context.
    for (auto& c : g->components()) {
      if (!c->IsAlive()) continue;
      auto* cv = dynamic_cast<Canvas*>(c.get());
      if (!cv) continue;
      if (!cv->enabled()) return;  // a disabled canvas draws nothing below it
      if (auto* gr = g->GetComponent<GraphicRaycaster>(); gr && !gr->enabled()) return;
      if (!ctx.root) {
        ctx.root = cv;
        ctx.sortCanvas = cv;
        ctx.overlay =
            cv->renderMode == Canvas::RenderMode::ScreenSpaceOverlay || !cv->eventCamera();
        ctx.camera = ctx.overlay ? nullptr : cv->eventCamera();
        if (cv->renderMode == Canvas::RenderMode::WorldSpace) {
          ctx.overlay = false;
          ctx.camera = AsScreenCamera(cv->worldCamera.Get());
        }
      } else if (cv->overrideSorting) {
        ctx.sortCanvas = cv;
      }
      break;
    }
    if (ctx.root) {
      for (auto& c : g->components()) {
        if (!c->IsAlive()) continue;
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->isActiveAndEnabled()) continue;
        int32_t d = depth++;
        if (!gr->raycastTarget) continue;
        RectTransform* rt = gr->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, point, ctx.camera))
          continue;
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
  // Depth counts only within this canvas here; the sort is the same.
  w.Visit(g, Context{});
  Sort(mine);
  results.insert(results.end(), mine.begin(), mine.end());
}

}  // namespace engine
