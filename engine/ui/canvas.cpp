/*
 * Finds a canvas's root and sorting owner by walking up its parents, and fits a root canvas to the
 * screen. Awake makes sure of a RectTransform before registering with UISystem and doing the first
 * fit, which UpdateRootRect repeats whenever it is called. Nested canvases are skipped there, so
 * scale and camera are read from the root instead.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/world/sorting_layer.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    for (auto& c : g->components())
      if (c->IsAlive() && c->enabled() && ComponentCast<Canvas>(c.get())) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  // The walk goes on to the top, so the highest enabled canvas wins. With none above, the result
  // is this canvas.
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    for (auto& c : g->components())
      if (c->IsAlive() && c->enabled())
        if (auto* cv = ComponentCast<Canvas>(c.get())) root = cv;
  return root;
}

const Canvas* Canvas::sortingCanvas() const {
  if (overrideSorting) return this;
  // The nearest overriding ancestor wins, and the root serves when none overrides.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    for (auto& c : g->components())
      if (c->IsAlive() && c->enabled())
        if (auto* cv = ComponentCast<Canvas>(c.get()))
          if (cv->overrideSorting) return cv;
  return rootCanvas();
}

int32_t Canvas::sortingLayerValue() const {
  return SortingLayer::GetLayerValueFromName(sortingLayerName);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root->scale_;
}

IScreenCamera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  return AsScreenCamera(root->worldCamera.Get());
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

void Canvas::Awake() {
  if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
  UISystem::Install();
  UISystem::AddCanvas(this);
  UpdateRootRect();
}

void Canvas::OnEnable() { UpdateRootRect(); }

void Canvas::UpdateRootRect() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vec2 screen{static_cast<float>(std::max(1, Device::ScreenWidth())),
              static_cast<float>(std::max(1, Device::ScreenHeight()))};
  CanvasScaler* scaler = nullptr;
  for (auto& c : gameObject()->components())
    if (c->IsAlive())
      if ((scaler = ComponentCast<CanvasScaler>(c.get()))) break;
  scale_ = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
  // With the scaler's defaults, a 540 x 1200 screen has ratios 0.5 and 0.625. The smaller gives
  // scale 0.5 and a canvas of 1080 x 2400 units.
  Vec2 size = screen / scale_;
  IScreenCamera* cam = eventCamera();
  Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
  float worldScale = scale_;
  if (cam) {
    // Two points one pixel apart on the canvas plane give a pixel's length in world space. If that
    // is 0.01 and the scale is 0.5, one interface unit is 0.005 world units.
    Vec3 c = cam->ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f, planeDistance});
    Vec3 r = cam->ScreenToWorldPoint({screen.x * 0.5f + 1, screen.y * 0.5f, planeDistance});
    position = c;
    worldScale = scale_ * Vec3::Distance(c, r);
  }
  // Each setter runs only on a difference, so repeating the fit on an unchanged screen writes
  // nothing to the transform.
  if (!(rt->anchorMin() == Vec2{0, 0})) rt->SetAnchorMin({0, 0});
  if (!(rt->anchorMax() == Vec2{0, 0})) rt->SetAnchorMax({0, 0});
  if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
  if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
  Vec3 s{worldScale, worldScale, worldScale};
  if (!(rt->localScale() == s)) rt->SetLocalScale(s);
  Vec3 e{};
  if (!(rt->localEulerAngles() == e)) rt->SetLocalEulerAngles(e);
  if (!(rt->localPosition() == position)) rt->SetLocalPosition(position);
}

void Canvas::ForceUpdateCanvases() { UISystem::RunCanvasPass(); }

}  // namespace engine
