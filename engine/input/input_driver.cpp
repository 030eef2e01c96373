/*
 * Turns fed events into the state that Input reads. The public calls only queue; AdvanceFrame
 * clears last frame's marks and then applies the queue in order. Each finger, button or key
 * changes state at most once per pass through its own events, and what comes after that waits for
 * the next frame. A press claimed by the capture test is kept in a separate list for
 * PointerCapture, so the game does not see it.
 */
#include "engine/input/input_driver.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/input/pointer_capture.h"

namespace engine {

using input_detail::CapturedPress;
using input_detail::EventKind;
using input_detail::FedEvent;

namespace {

std::function<bool(Vec2)>& CaptureTest() {
  static std::function<bool(Vec2)> test;
  // The test is kept apart from the input state, so Clear leaves it in place.
  return test;
}

bool Captures(Vec2 point) {
  const auto& test = CaptureTest();
  // Calling an empty std::function throws, so without a test nothing is captured.
  return test && test(point);
}

CapturedPress* FindCaptured(bool mouse, int32_t id) {
  // A released entry stays listed for the rest of its frame but no longer matches here.
  for (auto& c : input_detail::Get().captured)
    if (c.mouse == mouse && c.id == id && c.held) return &c;
  return nullptr;
}

// While the overlay holds the primary pointer (finger 0 or a mouse button), mouse movement is
// its drag, not the game's.
CapturedPress* CapturedPrimary() {
  for (auto& c : input_detail::Get().captured)
    if (c.held && (c.mouse || c.id == 0)) return &c;
  return nullptr;
}

void Feed(EventKind kind, int32_t id, Vec2 p) {
  // Feeding is enough to get the per-frame step registered; the event itself takes effect only
  // when that step runs.
  Input::Install();
  input_detail::Get().pending.push_back(FedEvent{kind, id, p});
}

// Which source an event changes, so that one source changes once a frame.
int64_t SourceKey(const FedEvent& e) {
  // The kind sits above bit 40, out of reach of a 32-bit id, so finger 0, button 0 and key 0 get
  // different keys. MouseMove is fed with id 0 and so shares the key of button 0: a move fed after
  // that button's press waits with it for the next frame.
  switch (e.kind) {
    case EventKind::Press:
    case EventKind::Move:
    case EventKind::Release:
    case EventKind::Cancel:
      return (int64_t{1} << 40) + e.id;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      return (int64_t{2} << 40) + e.id;
    case EventKind::Scroll:
      return int64_t{3} << 40;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      return (int64_t{4} << 40) + e.id;
  }
  return 0;
}

Touch* FindTouch(int32_t finger) {
  // An ended or canceled touch is still listed this frame, but its finger no longer counts as
  // down.
  for (auto& t : input_detail::Get().touches)
    if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

void SetMouseButton(int32_t button, bool down) {
  if (button < 0 || button > 2) return;
  auto& m = input_detail::Get().mouse[static_cast<size_t>(button)];
  // Only a real change sets the down or up mark, so a repeated press is not reported as a new one.
  if (m.held == down) return;
  m.held = down;
  (down ? m.down : m.up) = true;
}

// Applies one event; false when it must wait for the next frame (its source already
// changed state this frame).
bool Apply(const FedEvent& e, std::set<int64_t>& changed) {
  auto& s = input_detail::Get();
  int64_t key = SourceKey(e);
  if (changed.count(key)) return false;
  switch (e.kind) {
    case EventKind::Press: {
      // Already down: ignore the second press.
      if (FindTouch(e.id) || FindCaptured(false, e.id)) return true;
      // The true place of the primary pointer is tracked even while the overlay holds it, since
      // Scroll is tested against this point.
      if (e.id == 0) s.pointerPoint = e.point;
      // Only the press is tested. Whoever gets it keeps the pointer until release, wherever it is
      // dragged.
      if (Captures(e.point)) {
        s.captured.push_back(CapturedPress{.mouse = false, .id = e.id, .point = e.point});
        changed.insert(key);
        // Finger 0 also stands for mouse button 0, so a mouse event for that button later in this
        // pass must wait as well.
        if (e.id == 0) changed.insert(SourceKey(FedEvent{EventKind::MouseDown, 0, {}}));
        return true;
      }
      Touch t;
      t.fingerId = e.id;
      t.position = e.point;
      t.deltaTime = Time::UnscaledDeltaTime();
      t.phase = TouchPhase::Began;
      s.touches.push_back(t);
      changed.insert(key);
      // The mouse is imitated without setting mousePresent, which is left to real mouse events.
      if (e.id == 0) {
        s.mousePos = e.point;
        SetMouseButton(0, true);
        changed.insert(SourceKey(FedEvent{EventKind::MouseDown, 0, {}}));
      }
      return true;
    }
    case EventKind::Move: {
      if (e.id == 0) s.pointerPoint = e.point;
      if (CapturedPress* c = FindCaptured(false, e.id)) {
        c->point = e.point;
        return true;
      }
      Touch* t = FindTouch(e.id);
      // A move for a finger that is not down is used up without effect; returning false would keep
      // it in the queue.
      if (!t) return true;
      if (!(t->position == e.point)) {
        // Moves do not mark the source as changed, so several can apply in one frame and their
        // steps add up: x going from 10 to 13 to 15 gives a delta of 5.
        t->deltaPosition += e.point - t->position;
        t->position = e.point;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      if (e.id == 0) s.mousePos = e.point;
      return true;
    }
    case EventKind::Release:
    case EventKind::Cancel: {
      if (CapturedPress* c = FindCaptured(false, e.id)) {
        // A cancel is fed without a position, so the last known point is kept.
        if (e.kind == EventKind::Release) c->point = e.point;
        // The entry is only marked here and removed by the next AdvanceFrame, which lets
        // PointerCapture report the release for one frame.
        c->held = false;
        changed.insert(key);
        if (e.id == 0) changed.insert(SourceKey(FedEvent{EventKind::MouseDown, 0, {}}));
        return true;
      }
      Touch* t = FindTouch(e.id);
      if (!t) return true;
      // The last stretch up to the release point still counts as movement.
      if (e.kind == EventKind::Release && !(t->position == e.point)) {
        t->deltaPosition += e.point - t->position;
        t->position = e.point;
      }
      t->phase = e.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
      changed.insert(key);
      if (e.id == 0) {
        // The touch's own position is used because a cancel's event point holds no real place.
        s.mousePos = t->position;
        SetMouseButton(0, false);
        changed.insert(SourceKey(FedEvent{EventKind::MouseDown, 0, {}}));
      }
      return true;
    }
    case EventKind::MouseDown:
    case EventKind::MouseUp: {
      // Checked before anything else, since the id is used below as an index into the button
      // array.
      if (e.id < 0 || e.id > 2) return true;
      s.mousePresent = true;
      s.pointerPoint = e.point;
      bool down = e.kind == EventKind::MouseDown;
      if (CapturedPress* c = FindCaptured(true, e.id)) {
        // A repeated down on a captured button is ignored; only the up ends the capture.
        if (!down) {
          c->point = e.point;
          c->held = false;
          changed.insert(key);
        }
        return true;
      }
      // A button that is already held, perhaps through finger 0, is not tested again, so the
      // overlay cannot take over a press the game has seen.
      if (down && !s.mouse[static_cast<size_t>(e.id)].held && Captures(e.point)) {
        s.captured.push_back(CapturedPress{.mouse = true, .id = e.id, .point = e.point});
        changed.insert(key);
        return true;
      }
      s.mousePos = e.point;
      // The position is taken even when the button does not change, and the source stays free for
      // a later event in this frame.
      if (s.mouse[static_cast<size_t>(e.id)].held == down) return true;
      SetMouseButton(e.id, down);
      changed.insert(key);
      return true;
    }
    case EventKind::MouseMove:
      s.mousePresent = true;
      s.pointerPoint = e.point;
      if (CapturedPress* c = CapturedPrimary())
        c->point = e.point;
      else
        s.mousePos = e.point;
      return true;
    // The event's point carries the wheel delta here. The steps add up, and the pointer's place
    // decides whether the overlay or the game gets them.
    case EventKind::Scroll:
      s.mousePresent = true;
      (Captures(s.pointerPoint) ? s.capturedScroll : s.scroll) += e.point;
      return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      bool down = e.kind == EventKind::KeyDown;
      auto& k = s.keys[e.id];
      // Repeated downs from a held key are dropped, so the down mark appears once per press.
      if (k.held == down) return true;
      k.held = down;
      (down ? k.down : k.up) = true;
      changed.insert(key);
      return true;
    }
  }
  return true;
}

}  // namespace

void InputDriver::Press(Vec2 screen, int32_t fingerId) { Feed(EventKind::Press, fingerId, screen); }
void InputDriver::Move(Vec2 screen, int32_t fingerId) { Feed(EventKind::Move, fingerId, screen); }
void InputDriver::Release(Vec2 screen, int32_t fingerId) {
  Feed(EventKind::Release, fingerId, screen);
}
void InputDriver::Cancel(int32_t fingerId) { Feed(EventKind::Cancel, fingerId, {}); }
void InputDriver::MouseDown(int32_t button, Vec2 screen) {
  Feed(EventKind::MouseDown, button, screen);
}
void InputDriver::MouseMove(Vec2 screen) { Feed(EventKind::MouseMove, 0, screen); }
void InputDriver::MouseUp(int32_t button, Vec2 screen) { Feed(EventKind::MouseUp, button, screen); }
void InputDriver::Scroll(Vec2 delta) { Feed(EventKind::Scroll, 0, delta); }
void InputDriver::KeyDown(KeyCode key) { Feed(EventKind::KeyDown, static_cast<int32_t>(key), {}); }
void InputDriver::KeyUp(KeyCode key) { Feed(EventKind::KeyUp, static_cast<int32_t>(key), {}); }
// Both events share a source, so the key reads as down and held in one frame and as up in the
// next.
void InputDriver::KeyTap(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void InputDriver::AdvanceFrame() {
  auto& s = input_detail::Get();
  // Last frame's ends are gone; the rest of last frame's changes settle.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended ||
                                          t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  // Without this, a touch would report Began again in every frame and its delta would keep
  // growing.
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    t.deltaTime = Time::UnscaledDeltaTime();
  }
  for (auto& m : s.mouse) m.down = m.up = false;
  for (auto& [k, v] : s.keys) v.down = v.up = false;
  s.scroll = {};
  s.captured.erase(std::remove_if(s.captured.begin(), s.captured.end(),
                                  [](const CapturedPress& c) { return !c.held; }),
                   s.captured.end());
  s.capturedScroll = {};

  // The clearing above must run even when nothing was fed, or last frame's marks would persist.
  if (s.pending.empty()) return;  // nothing fed since the last frame
  std::set<int64_t> changed;
  std::deque<FedEvent> later;
  std::set<int64_t> blocked;  // sources with a deferred event keep their order
  // If press, release and press of one finger are fed together, they show in three successive
  // frames. Events of other sources are not held up and may overtake the waiting ones.
  while (!s.pending.empty()) {
    FedEvent e = s.pending.front();
    s.pending.pop_front();
    int64_t key = SourceKey(e);
    if (blocked.count(key) || !Apply(e, changed)) {
      blocked.insert(key);
      later.push_back(e);
    }
  }
  // Events fed later are appended behind these, so each source's order also holds across frames.
  s.pending = std::move(later);
}

void InputDriver::Clear() {
  auto& s = input_detail::Get();
  // Held buttons and touches vanish without an up mark or an Ended phase, and queued events are
  // dropped.
  s = input_detail::State{};
}

// Counts events that were put off as well as new ones, so it can stay above 0 after a frame step.
size_t InputDriver::PendingCount() { return input_detail::Get().pending.size(); }

void PointerCapture::SetTest(std::function<bool(Vec2)> captures) {
  CaptureTest() = std::move(captures);
}

bool PointerCapture::Current(Pointer& out) {
  const auto& captured = input_detail::Get().captured;
  // When nothing is captured, out is left unchanged. Otherwise the earliest capture still listed
  // is reported, and a second one shows only after the first is removed.
  if (captured.empty()) return false;
  out = Pointer{.position = captured.front().point, .held = captured.front().held};
  return true;
}

Vec2 PointerCapture::Scroll() { return input_detail::Get().capturedScroll; }

}  // namespace engine
