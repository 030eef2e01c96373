/*
 * Turns engine input events into calls to optional callbacks, each gated by CanRun. Scroll and
 * drop pass to the parents when their callback is empty; the other plain events then do nothing.
 * Drags are settled earlier: OnInitializePotentialDrag decides who owns the whole gesture, and the
 * begin, drag and end methods serve the drags the hub kept. Drag callbacks must therefore be set
 * before that decision.
 */
#include "interface/event_trigger_listener.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace game {

using engine::ExecuteEvents;

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* hub = go->GetComponent<EventTriggerListener>()) return hub;
  return go->AddComponent<EventTriggerListener>();
}

// Goes to obj's own click handlers, not up to its parents. A hub there still applies CanRun, so
// its onClick is not called on a non-interactable object.
void EventTriggerListener::AutoClick(engine::GameObject* obj) {
  if (!obj) return;
  engine::PointerEventData data;
  data.pointerPress = obj;
  data.rawPointerPress = obj;
  data.pointerClick = obj;
  data.eligibleForClick = true;
  ExecuteEvents::Execute<engine::IPointerClickHandler>(
      obj, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
}

bool EventTriggerListener::CanRun() const {
  return engine::CanvasGroup::CombinedInteractable(gameObject());
}

// A single drag callback claims the whole gesture. A new drag callback member has to be added
// here, or its drags go to a parent.
bool EventTriggerListener::WantsDrag() const {
  return onDragStart || onDrag || onDragEnd || onDrag2 || onDragStart2 || onDrag3 || onDragStart3 ||
         onDragEnd3;
}

bool EventTriggerListener::OthersDragHere() const {
  // The hub implements IDragHandler too and must not count itself, or no drag would be handed on.
  for (auto& c : gameObject()->components())
    if (c.get() != this && c->IsAlive() && c->isActiveAndEnabled() &&
        dynamic_cast<engine::IDragHandler*>(c.get()))
      return true;
  return false;
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData&) {
  if (onClick && CanRun()) onClick(gameObject());
}
void EventTriggerListener::OnPointerDown(engine::PointerEventData&) {
  if (onDown && CanRun()) onDown(gameObject());
}
void EventTriggerListener::OnPointerUp(engine::PointerEventData&) {
  if (onUp && CanRun()) onUp(gameObject());
}
void EventTriggerListener::OnPointerEnter(engine::PointerEventData&) {
  if (onEnter && CanRun()) onEnter(gameObject());
}
void EventTriggerListener::OnPointerExit(engine::PointerEventData&) {
  if (onExit && CanRun()) onExit(gameObject());
}
void EventTriggerListener::OnSelect(engine::BaseEventData&) {
  if (onSelect && CanRun()) onSelect(gameObject());
}
void EventTriggerListener::OnDeselect(engine::BaseEventData&) {
  if (onDeSelect && CanRun()) onDeSelect(gameObject());
}
void EventTriggerListener::OnSubmit(engine::BaseEventData&) {
  if (onSubmit && CanRun()) onSubmit(gameObject());
}
void EventTriggerListener::OnUpdateSelected(engine::BaseEventData&) {
  if (onUpdateSelect && CanRun()) onUpdateSelect(gameObject());
}
void EventTriggerListener::OnMove(engine::AxisEventData& e) {
  if (onMove && CanRun()) onMove(gameObject(), e.moveVector);
}

void EventTriggerListener::OnScroll(engine::PointerEventData& e) {
  // The search starts at the parent, since from this object it would find the hub itself again.
  if (!onScroll) {
    // Not ours: the enclosing handler scrolls.
    if (engine::GameObject* up = gameObject()->parent())
      ExecuteEvents::ExecuteHierarchy<engine::IScrollHandler>(
          up, [&](engine::IScrollHandler& h) { h.OnScroll(e); });
    return;
  }
  // With a callback set, the scroll is not handed on even when CanRun refuses it.
  if (CanRun()) onScroll(gameObject(), e.scrollDelta);
}

void EventTriggerListener::OnInitializePotentialDrag(engine::PointerEventData& e) {
  if (WantsDrag() || OthersDragHere()) return;
  // Hand the whole drag to the nearest drag handler above.
  engine::GameObject* up = gameObject()->parent();
  engine::GameObject* target =
      up ? ExecuteEvents::GetEventHandler<engine::IDragHandler>(up) : nullptr;
  // Later drag events go to this target; with no handler above it is null and nothing is dragged.
  // A target that is itself a hub without drag callbacks can pass the drag on again in the call
  // below.
  e.pointerDrag = target;
  if (target)
    ExecuteEvents::Execute<engine::IInitializePotentialDragHandler>(
        target,
        [&](engine::IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventTriggerListener::OnBeginDrag(engine::PointerEventData& e) {
  if (!CanRun()) return;
  if (onDragStart) onDragStart(gameObject());
  if (onDragStart2) onDragStart2(gameObject(), e.position);
  if (onDragStart3) onDragStart3(gameObject(), e);
}

void EventTriggerListener::OnDrag(engine::PointerEventData& e) {
  if (!CanRun()) return;
  if (onDrag) onDrag(gameObject(), e.delta);
  if (onDrag2) onDrag2(gameObject(), e.position);
  if (onDrag3) onDrag3(gameObject(), e);
}

void EventTriggerListener::OnEndDrag(engine::PointerEventData& e) {
  // Tested per event: if the object turns non-interactable during a drag, the end callbacks are
  // skipped too.
  if (!CanRun()) return;
  if (onDragEnd) onDragEnd(gameObject());
  if (onDragEnd3) onDragEnd3(gameObject(), e);
}

void EventTriggerListener::OnDrop(engine::PointerEventData& e) {
  if (!onDrop) {
    if (engine::GameObject* up = gameObject()->parent())
      ExecuteEvents::ExecuteHierarchy<engine::IDropHandler>(
          up, [&](engine::IDropHandler& h) { h.OnDrop(e); });
    return;
  }
  // The second argument is the dragged object, or the pressed one if no drag handler took the
  // pointer.
  if (CanRun())
    onDrop(gameObject(), e.pointerDrag.Get() ? e.pointerDrag.Get() : e.rawPointerPress.Get());
}

}  // namespace game
