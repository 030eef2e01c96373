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

struct State {
  std::vector<Touch> touches;
  std::array<KeyState, 3> mouse{};
  Vec2 mousePos;
  Vec2 scroll;
  bool mousePresent = false;
  std::unordered_map<int32_t, KeyState> keys;
  std::deque<FedEvent> pending;
};

State& Get();

}  // namespace engine::input_detail
