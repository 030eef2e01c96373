#pragma once
// What an event handler is told about the pointer, the press and the drag.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;
class IScreenCamera;
class EventSystem;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  float distance = 0;
  int32_t sortingLayer = 0;
  int32_t sortingOrder = 0;
  int32_t depth = 0;  // draw order in the whole interface; higher draws later
  bool overlay = true;
  Vec2 screenPosition;
  Vec3 worldPosition;
  const IScreenCamera* eventCamera = nullptr;
  bool isValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  // A handler that takes the event marks it used.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }
  GameObject* selectedObject() const;

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

  int32_t pointerId = -1;  // a finger id, or -1, -2, -3 for the mouse buttons
  InputButton button = InputButton::Left;
  Vec2 position;
  Vec2 delta;  // since the last event
  Vec2 pressPosition;
  Vec2 scrollDelta;
  float clickTime = 0;
  int32_t clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler of the potential-drag notice may turn the threshold off (sliders do).
  bool useDragThreshold = true;

  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // the object that took the press (its down handler)
  Ref<GameObject> rawPointerPress;  // the object hit by the press
  Ref<GameObject> pointerClick;     // the click handler found at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  const IScreenCamera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
  const IScreenCamera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

class AxisEventData : public BaseEventData {
 public:
  enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
  Vec2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
