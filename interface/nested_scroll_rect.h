#pragma once
// A scroll view inside the sideways-sliding home menu: a drag that starts across its own axis
// is left to the enclosing view and the menu, one along it scrolls the list and holds the menu
// still until the drag ends. The menu listens to OnMenuSwipe (it sits in a layer above).

#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace game {

class NestedScrollRect : public engine::ScrollRect {
 public:
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // Raised with true when the menu may swipe again, false while a list scrolls.
  static engine::UIEvent<bool>& OnMenuSwipe();

  engine::Ref<engine::ScrollRect> parentScrollRect;
  bool routeToParent = true;

 protected:
  void Start() override;

 private:
  void SetParentEnabled(bool on);
};

}  // namespace game
