/*
 * Forwards each event to the callbacks configured for its kind. ExecuteEvents reaches the object
 * through the handler interfaces, each handler passes its event on with the matching kind, and one
 * private filter walks the shared entry list in order. Callbacks take the event by reference, so
 * they work on the sender's object rather than a copy.
 */
#pragma once
// Takes every pointer and selection event on its object and runs the entries configured for
// that kind. Subclasses (relays that turn events into plain callbacks) override the
// handlers; as an event handler of every kind it also catches drags and scrolls that would
// otherwise reach an enclosing scroll view.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"

namespace engine {

// The values are written out, so a kind stored as a number keeps its meaning when lines are moved
// or added.
enum class EventTriggerType : int32_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

// ExecuteEvents finds handlers by dynamic_cast, so the base list alone makes an enabled trigger
// count as a handler, even with no entries. GetEventHandler then stops at this object and does not
// climb to its parent.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
 public:
  // The callback takes the base type because one list serves pointer, axis and plain events; a
  // listener that needs pointer fields must cast down to the type its eventID implies.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UIEvent<BaseEventData&> callback;
  };
  std::vector<Entry> triggers;

  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override {
    Run(EventTriggerType::InitializePotentialDrag, e);
  }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }
  void OnUpdateSelected(BaseEventData& e) override { Run(EventTriggerType::UpdateSelected, e); }
  void OnSelect(BaseEventData& e) override { Run(EventTriggerType::Select, e); }
  void OnDeselect(BaseEventData& e) override { Run(EventTriggerType::Deselect, e); }
  void OnMove(AxisEventData& e) override { Run(EventTriggerType::Move, e); }
  void OnSubmit(BaseEventData& e) override { Run(EventTriggerType::Submit, e); }
  void OnCancel(BaseEventData& e) override { Run(EventTriggerType::Cancel, e); }

 private:
  // Entries that share a kind all run, in list order. An override that does not call its base
  // version never gets here, so the entries for that kind stay silent.
  void Run(EventTriggerType id, BaseEventData& e) {
    for (auto& t : triggers)
      if (t.eventID == id) t.callback.Invoke(e);
  }
};

}  // namespace engine
