#pragma once
// A card of the event list ("EventNewPanel"): besides the shared card, a lock overlay with its
// own text and animation, and a rules button. A waiting card shows its picture grey, counts to
// the start and takes no box or rules taps. Every fill draws the event's sub-levels anew.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/event_card.h"

namespace game {

class EventUIItemNew : public EventCard {
 public:
  void OnClickBox(int32_t boxindex) override;
  void OnClickLock();
  void OnClickTips();
  void RefreshSubLevel(const std::shared_ptr<EventData>& curdata);

  // The page's bubble for a box of this card: (event, box button, box index).
  std::function<void(std::shared_ptr<EventData>, engine::Transform*, int32_t)> onClickBoxTips;

  engine::Ref<engine::Text> eventLockText;
  engine::Ref<engine::Button> LockBtn, tipsBtn;
  engine::Ref<engine::Animator> LockAnima;

  template <class V>
  void Fields(V& v) {
    EventCard::Fields(v);
    v("eventLockText", eventLockText);
    v("LockBtn", LockBtn);
    v("tipsBtn", tipsBtn);
    v("LockAnima", LockAnima);
  }

 protected:
  void Start() override;  // also binds the lock and rules buttons
  void ShowState(bool running) override;
  void FillTexts() override;
  void AfterFill() override;
};

}  // namespace game
