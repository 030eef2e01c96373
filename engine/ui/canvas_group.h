#pragma once
// Visibility and input for a whole subtree: alpha, interactable and ray blocking combine
// with the groups above (multiplied, and-ed) up to a group that ignores its parents.
// The object stays active while hidden.

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Combined values for an object, from the active and enabled groups on it and above.
  static float CombinedAlpha(const GameObject* go);
  static bool CombinedInteractable(const GameObject* go);
  static bool CombinedBlocksRaycasts(const GameObject* go);

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace engine
