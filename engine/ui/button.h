#pragma once
// A control that runs its click listeners when tapped (or submitted) while interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  // Runs the listeners when active and interactable.
  void Press();

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
  }
};

}  // namespace engine
