#pragma once
// The event hub that code wires buttons through: attached on demand, it turns pointer and
// selection events into plain callbacks that receive the object.
//
// Drag, scroll and drop are claimed only while a callback for them is set: otherwise the hub
// hands them on to the nearest handler above, so a row wired for clicks inside a scroll
// view still lets the view be dragged. Callbacks do not run while a canvas group above makes
// the object non-interactable (a panel during its show and close clips).

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/event_interfaces.h"

namespace game {

class EventTriggerListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::ISelectHandler,
                             public engine::IDeselectHandler,
                             public engine::ISubmitHandler,
                             public engine::IUpdateSelectedHandler,
                             public engine::IScrollHandler,
                             public engine::IMoveHandler,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IDropHandler,
                             public engine::ICancelHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject*)>;
  using VectorDelegate = std::function<void(engine::GameObject*, engine::Vec2)>;
  using ObjectDelegate = std::function<void(engine::GameObject*, engine::GameObject*)>;
  using EventDataDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

  // The hub on the object, added when it has none.
  static EventTriggerListener* Get(engine::GameObject* go);
  // A simulated click to the object's click handlers.
  static void AutoClick(engine::GameObject* obj);

  VoidDelegate onDragStart;
  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onSelect;
  VoidDelegate onDeSelect;
  VectorDelegate onScroll;
  VectorDelegate onDrag;
  VoidDelegate onSubmit;
  VoidDelegate onUpdateSelect;
  VectorDelegate onMove;
  VoidDelegate onDragEnd;
  ObjectDelegate onDrop;
  VectorDelegate onDrag2;
  VectorDelegate onDragStart2;
  EventDataDelegate onDrag3;
  EventDataDelegate onDragStart3;
  EventDataDelegate onDragEnd3;

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnSelect(engine::BaseEventData& e) override;
  void OnDeselect(engine::BaseEventData& e) override;
  void OnSubmit(engine::BaseEventData& e) override;
  void OnUpdateSelected(engine::BaseEventData& e) override;
  void OnScroll(engine::PointerEventData& e) override;
  void OnMove(engine::AxisEventData& e) override;
  void OnInitializePotentialDrag(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnDrop(engine::PointerEventData& e) override;
  void OnCancel(engine::BaseEventData&) override {}

 private:
  bool CanRun() const;
  bool WantsDrag() const;
  // Another component here takes drags itself (a scroll view under its own hub).
  bool OthersDragHere() const;
};

}  // namespace game
