/*
 * Turns touches, mouse state and keys into events on interface objects. A system in the input
 * phase runs Process on the current EventSystem, which finds what lies under a pointer and then
 * passes the pointer's record through press, move and drag handling in that order. The records
 * live in pointers_, keyed by finger id or a negative mouse id, and carry press, drag and hover
 * targets from frame to frame. Selection is separate state: a press elsewhere clears it, and the
 * selected object receives the update, submit, cancel and move events.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {

// The stamp rises with every enable, so the highest one marks the system enabled last.
struct Systems {
  std::vector<Ref<EventSystem>> list;
  int64_t stamp = 0;
};
Systems& All() {
  static Systems s;
  return s;
}

constexpr float kDoubleClickSeconds = 0.3f;
constexpr int32_t kMousePointerBase = -1;  // -1 left, -2 right, -3 middle

// The flag outlives a runtime reset, which empties only the list, so the input system is not added
// a second time.
void InstallProcessing() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Input::Install();  // first, so the input state has advanced when events are processed
  Runtime::Get().AddSystem(Phase::Input, [] {
    if (EventSystem* es = EventSystem::current()) es->Process();
  });
  Runtime::Get().AddResetHook([] { All().list.clear(); });
}

// Returns the nearest shared ancestor, where either object may itself be the answer, or null for
// separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

GameObject* BaseEventData::selectedObject() const {
  EventSystem* es = EventSystem::current();
  return es ? es->currentSelectedGameObject() : nullptr;
}

// The most recently enabled active system wins. When it is disabled, the one enabled before it
// takes over again.
EventSystem* EventSystem::current() {
  EventSystem* best = nullptr;
  for (auto& r : All().list) {
    EventSystem* e = r.Get();
    if (!e || !e->isActiveAndEnabled()) continue;
    if (!best || e->enableStamp_ > best->enableStamp_) best = e;
  }
  return best;
}

float EventSystem::DragThresholdPixels() const {
  float dpi = Device::Dpi();
  // A threshold of 10 becomes 20 pixels at 320 dpi. At 160 dpi or less, including an unknown dpi
  // of 0, it is used unscaled.
  float scale = dpi > 160 ? dpi / 160.0f : 1.0f;
  return static_cast<float>(std::max(0, pixelDragThreshold)) * scale;
}

void EventSystem::Awake() {
  InstallProcessing();
  All().list.emplace_back(this);
}

void EventSystem::OnEnable() { enableStamp_ = ++All().stamp; }

// Disabling mid-press still ends the press and any drag, so handlers are not left waiting for an
// up event.
void EventSystem::OnDisable() { ReleaseAll(); }

void EventSystem::Start() {
  // A selection made before Start is kept.
  if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.Get());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) return;  // a select handler selecting again would recurse
  if (go == selected_.Get()) return;
  selecting_ = true;
  BaseEventData data;
  // The old object hears of its deselection while it is still the selected one, and the new object
  // is already selected when OnSelect runs.
  if (GameObject* old = selected_.Get())
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = go;
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  return GraphicRaycaster::RaycastAll(screenPoint);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter;
}

PointerEventData* EventSystem::GetPointerData(int32_t pointerId) {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Data(int32_t id, bool& created) {
  auto it = pointers_.find(id);
  // Tells the caller that there is no earlier position, so a movement delta cannot be taken yet.
  created = it == pointers_.end();
  if (created) {
    it = pointers_.emplace(id, PointerEventData{}).first;
    it->second.pointerId = id;
  }
  return it->second;
}

void EventSystem::Raycast(PointerEventData& ped) const {
  auto hits = RaycastAll(ped.position);
  if (hits.empty())
    ped.pointerCurrentRaycast.Clear();
  else
    ped.pointerCurrentRaycast = hits.front();
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  // Leftover finger records also call for a pass, even with no touches, because that pass ends
  // fingers that have vanished.
  if (Input::touchCount() > 0 ||
      std::any_of(pointers_.begin(), pointers_.end(), [](auto& p) { return p.first >= 0; }))
    ProcessTouches();
  if (Input::mousePresent()) ProcessMouse();
  SendNavigation();
}

void EventSystem::ProcessTouches() {
  std::vector<int32_t> seen;
  for (const Touch& t : Input::touches()) {
    seen.push_back(t.fingerId);
    bool created;
    PointerEventData& ped = Data(t.fingerId, created);
    ped.Reset();
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (created || pressed)
      ped.delta = {};
    else
      ped.delta = t.position - ped.position;
    ped.position = t.position;
    ped.button = PointerEventData::InputButton::Left;
    ped.scrollDelta = {};
    if (t.phase == TouchPhase::Canceled)
      ped.pointerCurrentRaycast.Clear();
    else
      Raycast(ped);
    if (created && !pressed) pressed = true;  // first seen mid-touch: treat as a press
    // A touch first seen when already ended gets its press and release in this one call, so a very
    // quick tap can still click.
    ProcessPress(ped, pressed, released, true);
    if (!released) {
      ProcessMove(ped);
      ProcessDrag(ped);
    } else {
      // The next touch with this id starts from a fresh record.
      pointers_.erase(t.fingerId);
    }
  }
  // Fingers that vanished without an end (input cleared) end without a click.
  std::vector<int32_t> gone;
  // Ids are gathered first because erasing inside this loop would invalidate its iterator.
  for (auto& [id, ped] : pointers_)
    if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
  for (int32_t id : gone) {
    PointerEventData& ped = pointers_[id];
    ped.eligibleForClick = false;
    ped.pointerCurrentRaycast.Clear();
    ProcessPress(ped, false, true, true);
    pointers_.erase(id);
  }
}

void EventSystem::ProcessMouse() {
  Vec2 pos{Input::mousePosition().x, Input::mousePosition().y};
  bool created;
  PointerEventData& left = Data(kMousePointerBase, created);
  left.Reset();
  left.delta = created ? Vec2{} : pos - left.position;
  left.position = pos;
  left.scrollDelta = Input::mouseScrollDelta();
  left.button = PointerEventData::InputButton::Left;
  Raycast(left);
  // One raycast serves the wheel and all three buttons, since they share a position.
  RaycastResult hit = left.pointerCurrentRaycast;

  ProcessPress(left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
  ProcessMove(left);
  ProcessDrag(left);
  if (left.IsScrolling()) {
    GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(hit.gameObject.Get());
    ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(left); });
  }
  for (int32_t b = 1; b <= 2; ++b) {
    bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b),
         held = Input::GetMouseButton(b);
    // Buttons 1 and 2 use ids -2 and -3. An idle button without a record is skipped, so none is
    // created for it.
    if (!down && !up && !held && !pointers_.count(kMousePointerBase - b)) continue;
    PointerEventData& ped = Data(kMousePointerBase - b, created);
    ped.Reset();
    ped.delta = created ? Vec2{} : pos - ped.position;
    ped.position = pos;
    ped.button = static_cast<PointerEventData::InputButton>(b);
    ped.pointerCurrentRaycast = hit;
    ProcessPress(ped, down, up, false);
    ProcessDrag(ped);
    if (up) pointers_.erase(kMousePointerBase - b);
  }
}

// The press part comes first, so a press and release in the same frame work in one call.
// exitOnRelease is true for touches, where nothing is hovered once the finger lifts, and false for
// the mouse, which stays over its target.
void EventSystem::ProcessPress(PointerEventData& ped, bool pressed, bool released,
                               bool exitOnRelease) {
  GameObject* currentOverGo = ped.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    ped.eligibleForClick = true;
    ped.delta = {};
    ped.dragging = false;
    ped.useDragThreshold = true;
    ped.pressPosition = ped.position;
    ped.pointerPressRaycast = ped.pointerCurrentRaycast;
    // Runs before the down event, so a handler that selects its object on pointer-down does not
    // have that selection cleared again.
    DeselectIfSelectionChanged(currentOverGo);
    if (ped.pointerEnter.Get() != currentOverGo || !currentOverGo) {
      HandlePointerExitAndEnter(ped, currentOverGo);
    }
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(ped); });
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // An object that handles clicks but not pointer-down still counts as pressed, so it takes part
    // in click counting.
    if (!newPressed) newPressed = newClick;
    float now = static_cast<float>(Time::UnscaledTime());
    if (newPressed && newPressed == ped.lastPress.Get()) {
      // Presses on the same object at 10.0 and 10.2 seconds give a count of 2, while a second
      // press at 10.5 starts again at 1.
      ped.clickCount = now - ped.clickTime < kDoubleClickSeconds ? ped.clickCount + 1 : 1;
    } else {
      ped.clickCount = 1;
    }
    ped.clickTime = now;
    ped.pointerPress = newPressed;
    ped.pointerClick = newClick;
    ped.rawPointerPress = currentOverGo;
    if (newPressed) ped.lastPress = newPressed;
    // The drag target is looked up separately from the pressed object, so the two can differ, as
    // with a button inside a scrolling list.
    ped.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    if (GameObject* d = ped.pointerDrag.Get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(ped); });
  }
  if (released) {
    if (GameObject* p = ped.pointerPress.Get())
      ExecuteEvents::Execute<IPointerUpHandler>(p,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    GameObject* pc = ped.pointerClick.Get();
    // The release has to find the same click handler as the press did, so sliding off before
    // letting go cancels the click. The up event has already been sent by then.
    if (pc && pc == clickHandler && ped.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(
          pc, [&](IPointerClickHandler& h) { h.OnPointerClick(ped); });
    // The drop comes before the end of the drag, while pointerDrag is still set and the receiver
    // can see what was dropped.
    if (ped.pointerDrag && ped.dragging)
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo,
                                                    [&](IDropHandler& h) { h.OnDrop(ped); });
    ped.eligibleForClick = false;
    ped.pointerPress = nullptr;
    ped.rawPointerPress = nullptr;
    ped.pointerClick = nullptr;
    if (GameObject* d = ped.pointerDrag.Get(); d && ped.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(ped); });
    ped.dragging = false;
    ped.pointerDrag = nullptr;
    if (exitOnRelease) {
      HandlePointerExitAndEnter(ped, nullptr);
    } else if (currentOverGo != ped.pointerEnter.Get()) {
      HandlePointerExitAndEnter(ped, currentOverGo);
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& ped) {
  HandlePointerExitAndEnter(ped, ped.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& ped) {
  GameObject* drag = ped.pointerDrag.Get();
  // A pointer that has not moved this frame sends no drag events, even in the middle of a drag.
  if (!drag || !ped.IsPointerMoving()) return;
  if (!ped.dragging) {
    Vec2 d = ped.position - ped.pressPosition;
    float t = DragThresholdPixels();
    // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
    // against 100 and starts the drag.
    if (!ped.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(ped); });
      ped.dragging = true;
    }
  }
  if (!ped.dragging) return;
  // Once a drag has begun the press can no longer become a click.
  ped.eligibleForClick = false;
  // A pressed object other than the drag target gets its up event now, so a button lets go when
  // its list starts to move. If they are the same object, the up event waits for the release.
  if (GameObject* p = ped.pointerPress.Get(); p && p != ped.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
    ped.pointerPress = nullptr;
    ped.rawPointerPress = nullptr;
  }
  if (GameObject* d = ped.pointerDrag.Get())
    ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(ped); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& ped, GameObject* newEnter) {
  auto exitAll = [&] {
    // Works on a copy, so a handler that changes the hover list cannot upset the loop. References
    // are resolved one by one because a handler may destroy a later object.
    auto hovered = ped.hovered;
    for (auto& h : hovered)
      if (GameObject* g = h.Get())
        ExecuteEvents::Execute<IPointerExitHandler>(
            g, [&](IPointerExitHandler& x) { x.OnPointerExit(ped); });
    ped.hovered.clear();
  };
  if (!newEnter || !ped.pointerEnter) {
    exitAll();
    if (!newEnter) {
      ped.pointerEnter = nullptr;
      return;
    }
  }
  if (ped.pointerEnter.Get() == newEnter) return;
  // Moving from C, inside B inside A, to D inside A makes A the common root: C and B exit, D
  // enters, and A hears nothing.
  GameObject* commonRoot = FindCommonRoot(ped.pointerEnter.Get(), newEnter);
  for (GameObject* t = ped.pointerEnter.Get(); t; t = t->parent()) {
    if (commonRoot && t == commonRoot) break;
    ExecuteEvents::Execute<IPointerExitHandler>(
        t, [&](IPointerExitHandler& x) { x.OnPointerExit(ped); });
    auto& hv = ped.hovered;
    // References to destroyed objects are swept out along with the one just left.
    hv.erase(std::remove_if(hv.begin(), hv.end(), [t](auto& r) { return r.Get() == t || !r; }),
             hv.end());
  }
  ped.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != commonRoot; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(
        t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(ped); });
    ped.hovered.emplace_back(t);
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo) {
  // The comparison uses the select handler found for the pressed object, which need not be that
  // object itself. Selecting a new object is left to the handlers.
  GameObject* h = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (h != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ReleaseAll() {
  for (auto& [id, ped] : pointers_) {
    ped.eligibleForClick = false;
    ped.pointerCurrentRaycast.Clear();
    // With the raycast cleared and the click ruled out, this release ends presses and drags
    // without a click or a drop target. Hover ends too, even for the mouse.
    ProcessPress(ped, false, true, true);
  }
  pointers_.clear();
}

void EventSystem::SendNavigation() {
  GameObject* sel = selected_.Get();
  if (!sel) return;
  BaseEventData data;
  ExecuteEvents::Execute<IUpdateSelectedHandler>(
      sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  // Handlers may change or destroy the selection, so it is read again before each later event and
  // the rest go to whatever is selected by then.
  if (!sendNavigationEvents || !selected_) return;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
    ExecuteEvents::Execute<ISubmitHandler>(selected_.Get(),
                                           [&](ISubmitHandler& h) { h.OnSubmit(data); });
  if (selected_ && Input::GetKeyDown(KeyCode::Escape))
    ExecuteEvents::Execute<ICancelHandler>(selected_.Get(),
                                           [&](ICancelHandler& h) { h.OnCancel(data); });
  AxisEventData axis;
  // At most one move is sent per frame. If several arrows go down together, the first in this
  // chain wins.
  if (Input::GetKeyDown(KeyCode::LeftArrow))
    axis.moveDir = AxisEventData::MoveDirection::Left, axis.moveVector = {-1, 0};
  else if (Input::GetKeyDown(KeyCode::RightArrow))
    axis.moveDir = AxisEventData::MoveDirection::Right, axis.moveVector = {1, 0};
  else if (Input::GetKeyDown(KeyCode::UpArrow))
    axis.moveDir = AxisEventData::MoveDirection::Up, axis.moveVector = {0, 1};
  else if (Input::GetKeyDown(KeyCode::DownArrow))
    axis.moveDir = AxisEventData::MoveDirection::Down, axis.moveVector = {0, -1};
  if (axis.moveDir != AxisEventData::MoveDirection::None && selected_)
    ExecuteEvents::Execute<IMoveHandler>(selected_.Get(), [&](IMoveHandler& h) { h.OnMove(axis); });
}

}  // namespace engine
