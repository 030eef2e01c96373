/*
 * Finds or adds an object's click relay; a null object gives null.
 */
#include "interface/click_listener.h"

namespace game {

ClickListener* ClickListener::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* c = go->GetComponent<ClickListener>()) return c;
  return go->AddComponent<ClickListener>();
}

}  // namespace game
