/*
 * Shows one sub-level's progress as the alpha of a fill image. InitLevelInfo ties the pip to a
 * sub-level, and later updates count only if they name that same one.
 */
#include "screens/sub_level_ui_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "screens/ui_game_play.h"

namespace game {

void SubLevelUIItem::InitLevelInfo(int32_t mlevel, int32_t curlevel) {
  level = mlevel;
  // On sub-level 2, pip 1 gets 1, pip 2 gets 0.1 and pip 3 gets 0.
  SetFill(mlevel < curlevel ? 1.0f : mlevel == curlevel ? startAlpha : 0.0f);
  gameObject()->SetActive(true);
}

void SubLevelUIItem::Hide() {
  level = -1;
  gameObject()->SetActive(false);
}

void SubLevelUIItem::UpdateSubLevelInfo(int32_t mlevel, float mProgress) {
  if (level < 0 || mlevel != level) return;  // a hidden pip shows no sub-level
  const float p = std::isfinite(mProgress) ? std::clamp(mProgress, 0.0f, 1.0f) : 0.0f;
  // Progress 0.5 gives 0.1 + 0.9 * 0.5 = 0.55.
  SetFill(startAlpha + (1 - startAlpha) * p);
}

void SubLevelUIItem::SetFill(float fill) {
  if (FillImageGroup) FillImageGroup->alpha = fill;
}

void SubLevelUIItem::InstallLevelScreenParts() {
  // A null object or one without this component makes both slots do nothing.
  auto pipOf = [](engine::GameObject* pip) {
    return pip ? pip->GetComponent<SubLevelUIItem>() : nullptr;
  };
  UIGamePlay::Parts->PipInit = [pipOf](engine::GameObject* pip, int32_t mlevel, int32_t curlevel) {
    if (SubLevelUIItem* p = pipOf(pip)) p->InitLevelInfo(mlevel, curlevel);
  };
  UIGamePlay::Parts->PipUpdate = [pipOf](engine::GameObject* pip, int32_t mlevel, float progress) {
    if (SubLevelUIItem* p = pipOf(pip)) p->UpdateSubLevelInfo(mlevel, progress);
  };
}

}  // namespace game
