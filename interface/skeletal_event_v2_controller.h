#pragma once
// Calls handlers bound in the screen template on named events of a skeletal animation: the
// name at index i of eventName invokes events[i].

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "interface/skeletal_event_controller.h"

namespace game {

// A handler list: messages by name to objects (as a template binds them), then code listeners.
struct BoundHandler {
  struct Call {
    engine::Ref<engine::GameObject> target;
    std::string method;
    std::string argument;
    template <class V>
    void Fields(V& v) {
      v("target", target);
      v("method", method);
      v("argument", argument);
    }
  };
  std::vector<Call> calls;
  engine::UIEvent<> listeners;
  void Invoke() const;
  template <class V>
  void Fields(V& v) {
    v("calls", calls);
  }
};

struct EventPair {
  BoundHandler boundHandler;
  template <class V>
  void Fields(V& v) {
    v("boundHandler", boundHandler);
  }
};

class SkeletalEventV2Controller : public SkeletalEventHook {
 public:
  void HandleAnimationStateEvent(engine::TrackEntry& trackEntry,
                                 const engine::SkeletonEvent& e) override;

  std::vector<std::string> eventName;
  std::vector<EventPair> events;

  template <class V>
  void Fields(V& v) {
    v("skeletonAnimation", skeletonAnimation);
    v("eventName", eventName);
    v("events", events);
  }
};

}  // namespace game
