#pragma once
// Turns touches and the mouse into pointer events on interface objects, once a frame in the
// input phase (after the input state advanced). One event system is current: the most
// recently enabled one.
//
// Rules: a press goes to the nearest down handler above the topmost hit; a click goes to the
// click handler found at the press, only when the release hits under that same handler and
// no drag began; a drag begins once the pointer has moved DragThresholdPixels() from the
// press point and goes to the nearest drag handler found at the press.

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class EventSystem : public Component {
 public:
  static EventSystem* current();

  // Drag threshold in pixels on a 160-dpi screen; denser screens scale it up by dpi / 160 so
  // that it stays about 1.6 mm of finger travel.
  int32_t pixelDragThreshold = 10;
  bool sendNavigationEvents = true;
  Ref<GameObject> firstSelectedGameObject;
  float DragThresholdPixels() const;

  // Selection.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go);
  bool alreadySelecting() const { return selecting_; }

  // Hits under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // Whether the pointer (a finger id, or -1 for the mouse) is over an interface object.
  bool IsPointerOverGameObject(int32_t pointerId = -1) const;
  // The event data of a pointer that is down or hovering, or null.
  PointerEventData* GetPointerData(int32_t pointerId);

  // One frame of event processing (the input phase calls it on the current system).
  void Process();

  template <class V>
  void Fields(V& v) {
    v("firstSelectedGameObject", firstSelectedGameObject);
    v("pixelDragThreshold", pixelDragThreshold);
    v("sendNavigationEvents", sendNavigationEvents);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  PointerEventData& Data(int32_t id, bool& created);
  void Raycast(PointerEventData& ped) const;
  void ProcessPress(PointerEventData& ped, bool pressed, bool released, bool exitOnRelease);
  void ProcessMove(PointerEventData& ped);
  void ProcessDrag(PointerEventData& ped);
  void HandlePointerExitAndEnter(PointerEventData& ped, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* currentOverGo);
  void ProcessTouches();
  void ProcessMouse();
  void ReleaseAll();
  void SendNavigation();

  std::map<int32_t, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  int64_t enableStamp_ = 0;
};

}  // namespace engine
