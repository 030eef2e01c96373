/*
 * Chooses once, when a drag begins, whether the gesture scrolls this list or is left alone, and
 * keeps that choice in routeToParent for the calls that follow. The same moment switches the
 * enclosing view on or off and raises the swipe event. Ending the drag puts both back to their
 * resting state.
 */
#include "interface/nested_scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/resettable.h"

namespace game {

engine::UIEvent<bool>& NestedScrollRect::OnMenuSwipe() {
  static engine::Resettable<engine::UIEvent<bool>> event;
  return event.get();
}

void NestedScrollRect::Start() {
  engine::ScrollRect::Start();
  // This view first, then the views above it: the second is the nearest enclosing one.
  int found = 0;
  for (engine::GameObject* g = gameObject(); g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* view = dynamic_cast<engine::ScrollRect*>(c.get());
      if (!view || !view->IsAlive()) continue;
      if (++found == 2) {
        parentScrollRect = view;
        return;
      }
    }
  }
}

void NestedScrollRect::SetParentEnabled(bool on) {
  if (parentScrollRect) parentScrollRect->SetEnabled(on);
}

void NestedScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
  const float dx = std::fabs(eventData.delta.x), dy = std::fabs(eventData.delta.y);
  // In a vertical list a delta of (9, 4) goes to the parent; (4, 9) and the tie (5, 5) scroll the
  // list.
  if (!horizontal && dx > dy) {
    routeToParent = true;
    SetParentEnabled(true);
    OnMenuSwipe().Invoke(true);
  } else {
    routeToParent = !vertical && dx < dy;
    SetParentEnabled(false);
    OnMenuSwipe().Invoke(false);
  }
  if (!routeToParent) engine::ScrollRect::OnBeginDrag(eventData);
}

void NestedScrollRect::OnDrag(engine::PointerEventData& eventData) {
  if (!routeToParent) engine::ScrollRect::OnDrag(eventData);
}

void NestedScrollRect::OnEndDrag(engine::PointerEventData& eventData) {
  if (!routeToParent) engine::ScrollRect::OnEndDrag(eventData);
  // Reset after the base call, which still depends on this drag's choice.
  routeToParent = true;
  SetParentEnabled(true);
  OnMenuSwipe().Invoke(true);
}

}  // namespace game
