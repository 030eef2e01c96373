#pragma once
// Showing and hiding through a canvas group: alpha, input and ray blocking together; the
// object itself stays active.

#include "engine/ui/canvas_group.h"

namespace game {

inline void SetCanvasGroupShown(engine::CanvasGroup* group, bool show) {
  if (!group) return;
  group->alpha = show ? 1.0f : 0.0f;
  group->interactable = show;
  group->blocksRaycasts = show;
}

}  // namespace game
