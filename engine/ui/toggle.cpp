/*
 * Switches toggles on and off and keeps the members of a group exclusive. Clicks and submits go
 * through InternalToggle to Set, which stores the value, consults the group, updates the graphic
 * and then tells listeners. The group switches the other members off by writing their state
 * directly. A toggle belongs to its group's list only while enabled, and registered_ tracks that.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

// Leaves the old group before joining the new one. A disabled toggle only stores the group, and
// OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = g;
  registered_ = false;
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    registered_ = true;
    if (isOn_) g->NotifyToggleOn(this);
  }
}

// isOn_ is written before the group is asked, because AnyTogglesOn must see the new value.
// Switching off the only lit toggle finds none on, so it goes back on; before then equals isOn_
// and no event is sent.
void Toggle::Set(bool value, bool notify) {
  bool before = isOn_;
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that must keep one on refuses to turn its last one off.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  PlayEffect();
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::PlayEffect() {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get(); g && !registered_) {
    g->RegisterToggle(this);
    registered_ = true;
  }
  PlayEffect();
}

// group_ is kept, so OnEnable can join the same group again.
void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
  registered_ = false;
}

void Toggle::Start() {
  // A toggle that starts on switches the others off without calling their listeners.
  if (ToggleGroup* g = group_.Get(); g && isOn_) g->NotifyToggleOn(this, false);
  PlayEffect();
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Entries whose toggle no longer exists are dropped along the way.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
  // Works on a copy, since a listener may register or unregister toggles while the loop runs.
  auto list = toggles_;
  for (auto& r : list) {
    Toggle* o = r.Get();
    if (!o || o == t || !o->isOn_) continue;
    o->isOn_ = false;
    o->PlayEffect();
    if (sendCallback) o->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last toggle straight back on. The previous setting returns
  // after the loop.
  allowSwitchOff = true;
  auto list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.Get()) t->Set(false, sendCallback);
  allowSwitchOff = old;
}

// Picks the earliest registered toggle that still exists, and its listeners are told.
void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get()) {
      t->SetIsOn(true);
      return;
    }
}

}  // namespace engine
