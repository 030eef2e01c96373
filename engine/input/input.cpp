/*
 * Answers the game's questions about touches, mouse and keys from one shared state. Nothing here
 * changes that state: InputDriver does so once a frame, and Install registers that step. Between
 * two steps, repeated questions therefore get the same answers.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/input/input_driver.h"
#include "engine/input/input_state.h"

namespace engine {

namespace input_detail {
State& Get() {
  static State s;
  return s;
}
}  // namespace input_detail

using input_detail::Get;

int32_t Input::touchCount() { return static_cast<int32_t>(Get().touches.size()); }

Touch Input::GetTouch(int32_t index) {
  auto& t = Get().touches;
  if (index < 0 || index >= static_cast<int32_t>(t.size())) {
    Console::Error("Input.GetTouch: index " + std::to_string(index) + " out of range");
    return Touch{};
  }
  return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Get().touches; }

namespace {
const input_detail::KeyState* Mouse(int32_t button) {
  // A button outside 0 to 2 gives null, which the callers turn into false.
  if (button < 0 || button > 2) return nullptr;
  return &Get().mouse[static_cast<size_t>(button)];
}
}  // namespace

bool Input::GetMouseButtonDown(int32_t button) {
  auto* m = Mouse(button);
  return m && m->down;
}
bool Input::GetMouseButton(int32_t button) {
  auto* m = Mouse(button);
  return m && m->held;
}
bool Input::GetMouseButtonUp(int32_t button) {
  auto* m = Mouse(button);
  return m && m->up;
}
Vec3 Input::mousePosition() { return Vec3(Get().mousePos); }
Vec2 Input::mouseScrollDelta() { return Get().scroll; }
bool Input::mousePresent() { return Get().mousePresent; }

namespace {
template <class Pred>
bool AnyKeyState(Pred pred) {
  auto& s = Get();
  // Mouse buttons live in their own array, so both containers are searched.
  for (auto& [k, v] : s.keys)
    if (pred(v)) return true;
  for (auto& m : s.mouse)
    if (pred(m)) return true;
  return false;
}
const input_detail::KeyState* Key(KeyCode key) {
  auto& s = Get();
  // Mouse0 to Mouse2 are read from the button array by their distance from Mouse0, so Mouse1 gives
  // index 1. They therefore also follow a press that finger 0 made.
  if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2)
    return &s.mouse[static_cast<size_t>(static_cast<int32_t>(key) -
                                        static_cast<int32_t>(KeyCode::Mouse0))];
  // A lookup with find adds no entry for a key that was never fed; such a key reads as not
  // pressed.
  auto it = s.keys.find(static_cast<int32_t>(key));
  return it == s.keys.end() ? nullptr : &it->second;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  if (key == KeyCode::AnyKey) return AnyKeyState([](auto& k) { return k.down; });
  auto* k = Key(key);
  return k && k->down;
}
bool Input::GetKey(KeyCode key) {
  if (key == KeyCode::AnyKey) return AnyKeyState([](auto& k) { return k.held; });
  auto* k = Key(key);
  return k && k->held;
}
bool Input::GetKeyUp(KeyCode key) {
  if (key == KeyCode::AnyKey) return AnyKeyState([](auto& k) { return k.up; });
  auto* k = Key(key);
  return k && k->up;
}

void Input::Install() {
  static bool installed = false;
  // A second registration would advance the state twice a frame, and the second step would wipe
  // the down and up marks before the game saw them.
  if (installed) return;
  installed = true;
  auto& rt = Runtime::Get();
  rt.AddSystem(Phase::Input, [] { InputDriver::AdvanceFrame(); });
  rt.AddResetHook([] { InputDriver::Clear(); });
}

}  // namespace engine
