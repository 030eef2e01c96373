/*
 * Combines the settings of the live, enabled groups on an object and its ancestors through one
 * shared walk, which the two flag queries end at the first false.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/component_cast.h"

namespace engine {

namespace {
// Calls f for each group that counts, nearest first; f returns false to stop early.
template <class F>
void ForEachGroup(const GameObject* go, F f) {
  for (const GameObject* g = go; g; g = g->parent()) {
    bool stop = false;
    for (auto& c : g->components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      auto* group = ComponentCast<CanvasGroup>(c.get());
      if (!group) continue;
      if (!f(*group)) return;
      // Takes effect after this object's remaining components, so other groups on the same object
      // still count.
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const GameObject* go) {
  float a = 1;
  ForEachGroup(go, [&](CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25, and clamping waits until all factors are in.
    a *= g.alpha;
    return true;
  });
  return Clamp01(a);
}

bool CanvasGroup::CombinedInteractable(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](CanvasGroup& g) {
    ok = g.interactable;
    return ok;
  });
  return ok;
}

bool CanvasGroup::CombinedBlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](CanvasGroup& g) {
    ok = g.blocksRaycasts;
    return ok;
  });
  return ok;
}

}  // namespace engine
