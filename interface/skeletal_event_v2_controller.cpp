/*
 * Compares an event's name with the whole list, so a repeated name invokes several pairs; each
 * handler sends its bound messages in list order before its code listeners run.
 */
#include "interface/skeletal_event_v2_controller.h"

namespace game {

void BoundHandler::Invoke() const {
  for (const Call& call : calls)
    if (call.target) call.target->SendMessage(call.method, call.argument);
  listeners.Invoke();
}

void SkeletalEventV2Controller::HandleAnimationStateEvent(engine::TrackEntry&,
                                                          const engine::SkeletonEvent& e) {
  for (size_t i = 0; i < eventName.size(); ++i)
    if (eventName[i] == e.name && i < events.size()) events[i].boundHandler.Invoke();
}

}  // namespace game
