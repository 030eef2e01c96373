#pragma once
// Internal: the state shared by Input (reading) and InputDriver (feeding).

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"

namespace engine::input_detail {

enum class EventKind {
  Press,
  Move,
  Release,
  Cancel,
  MouseDown,
  MouseMove,
  MouseUp,
  Scroll,
  KeyDown,
  KeyUp
};

struct FedEvent {
  EventKind kind;
  int32_t id = 0;  // finger, button or key
  Vec2 point;
};

struct KeyState {
  bool held = false, down = false, up = false;
};

// A press the overlay took (see pointer_capture.h).
struct CapturedPress {
  bool mouse = false;  // a mouse button, else a finger
  int32_t id = 0;      // the button or finger
  Vec2 point;
  bool held = true;  // false in the frame it lifts
};

struct State {
  std::vector<Touch> touches;
  std::vector<CapturedPress> captured;  // in the order they went down
  Vec2 capturedScroll;
  std::array<KeyState, 3> mouse{};
  Vec2 mousePos;
  Vec2 pointerPoint;  // where the mouse or finger 0 was last fed, taken or not
  Vec2 scroll;
  bool mousePresent = false;
  std::unordered_map<int32_t, KeyState> keys;
  std::deque<FedEvent> pending;
};

State& Get();

}  // namespace engine::input_detail
