#pragma once
// Delivering an event: to every active, enabled handling component on one object, or to the
// nearest object up the tree that has such a component.

#include "engine/core/game_object.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
      if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

  // Calls f(handler) on each handler on go; true when there was one.
  template <class H, class F>
  static bool Execute(GameObject* go, F f) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    bool any = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<H*>(c)) {
        any = true;
        f(*h);
        if (!go->IsAlive()) break;
      }
    }
    return any;
  }

  // The nearest object at or above go with a handler.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
      if (CanHandle<H>(g)) return g;
    return nullptr;
  }

  // Delivers to the nearest handler up the tree; returns the object that took it.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, f);
    return target;
  }
};

}  // namespace engine
