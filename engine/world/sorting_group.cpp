/*
 * Walks from an object up through its parents and returns the first sorting group that is active
 * and enabled.
 */
#include "engine/world/sorting_group.h"

#include "engine/core/game_object.h"

namespace engine {

SortingGroup* SortingGroup::Enclosing(const GameObject* object) {
  for (const GameObject* g = object; g; g = g->parent()) {
    for (auto* group : g->GetComponents<SortingGroup>())
      if (group->isActiveAndEnabled()) return group;
  }
  return nullptr;
}

}  // namespace engine
