/*
 * Folds the pointer, selection and interactable flags into one visual state and tints the target
 * graphic when that state changes. Event handlers flip their flag and then call RefreshTransition,
 * which works out the state and hands a new one to DoStateTransition. The last state applied is
 * remembered while the component is enabled, so repeated calls start no new fade.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  // The selection is cleared only when this object holds it, so turning one control off leaves
  // another's selection alone.
  if (!v) {
    if (EventSystem* es = EventSystem::current())
      if (es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  RefreshTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::CombinedInteractable(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: a selected control stays Selected under the pointer,
  // and shows Pressed while held.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // A request made during another selection change is dropped, not queued.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  // Recorded even when not interactable, so a control enabled while the button is held shows
  // Pressed.
  pointerDown_ = true;
  RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  RefreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  RefreshTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  RefreshTransition();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UISystem::Install();
  UISystem::AddWatched(this);
  // The selection may have changed while this was disabled, so the flag is read back rather than
  // assumed.
  if (EventSystem* es = EventSystem::current())
    hasSelection_ = es->currentSelectedGameObject() == gameObject();
  RefreshTransition(true);
}

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  // Makes the next enable apply its tint even if the state is the same, since the graphic goes
  // back to white here.
  shownValid_ = false;
  if (Graphic* g = targetGraphic.Get())
    if (transition == Transition::ColorTint) g->CrossFadeColor(Color::White(), 0, true, true);
}

void Selectable::RefreshTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  SelectionState s = currentSelectionState();
  if (shownValid_ && s == shown_) return;
  shown_ = s;
  shownValid_ = true;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  // The multiplier scales alpha too: 0.5 halves the opacity as well as the brightness.
  float m = colors.colorMultiplier;
  g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0 : colors.fadeDuration, true,
                    true);
}

}  // namespace engine
