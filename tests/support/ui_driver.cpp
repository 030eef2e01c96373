/*
 * Plays a finger on the interface by feeding presses, moves and releases to the input driver and
 * stepping the engine after each, so a frame runs between one input and the next. Object taps
 * first resolve to a screen point, then go the same way.
 */
#include "tests/support/ui_driver.h"

#include "engine/core/runtime.h"
#include "engine/input/input_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace testing_support {

using engine::Vec2;

void UiDriver::Frames(int n) const {
  for (int i = 0; i < n; ++i) engine::Runtime::Get().Step(step_);
}

void UiDriver::Tap(Vec2 screen, int fingerId) const {
  engine::InputDriver::Press(screen, fingerId);
  Frames(1);
  engine::InputDriver::Release(screen, fingerId);
  Frames(1);
}

void UiDriver::Drag(Vec2 from, Vec2 to, int frames, int fingerId) const {
  engine::InputDriver::Press(from, fingerId);
  Frames(1);
  // Zero or negative counts become one move, which also keeps the division below from dividing by
  // zero.
  if (frames < 1) frames = 1;
  for (int i = 1; i <= frames; ++i) {
    // With 4 frames t runs 0.25, 0.5, 0.75, 1, so the finger reaches the end point before it
    // lifts.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    engine::InputDriver::Move(Vec2::Lerp(from, to, t), fingerId);
    Frames(1);
  }
  engine::InputDriver::Release(to, fingerId);
  Frames(1);
}

// On false, `out` keeps its old value.
bool UiDriver::ScreenCenterOf(engine::GameObject* go, Vec2& out) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
  auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
  if (!rt) return false;
  engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
  if (!canvas) return false;
  auto c = rt->GetWorldCorners();
  engine::Vec3 mid = (c[0] + c[2]) * 0.5f;
  out = engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), mid);
  return true;
}

// True means the tap was sent, not that this object received it; something drawn on top may take
// it.
bool UiDriver::TapObject(engine::GameObject* go) const {
  Vec2 p;
  if (!ScreenCenterOf(go, p)) return false;
  Tap(p);
  return true;
}

bool UiDriver::TapObject(const std::string& path) const {
  return TapObject(engine::GameObject::FindInScenes(path));
}

}  // namespace testing_support
