#pragma once
// One pip of the level screen's sub-level bar during an event run: passed sub-levels full, the
// current one filling from a faint start with the finds, later ones empty. The fill is the
// transparency of its fill group.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace game {

class SubLevelUIItem : public engine::Component {
 public:
  // Sub-level `mlevel` of a run now on `curlevel`; the pip is shown.
  void InitLevelInfo(int32_t mlevel, int32_t curlevel);
  void Hide();
  // Only the current pip moves: its fill follows `mProgress` (clamped to 0..1; not a number
  // counts as 0).
  void UpdateSubLevelInfo(int32_t mlevel, float mProgress);
  // The level screen drives its pips through these.
  static void InstallLevelScreenParts();

  float Fill() const { return FillImageGroup ? FillImageGroup->alpha : 0; }
  int32_t Level() const { return level; }

  engine::Ref<engine::CanvasGroup> FillImageGroup;

  template <class V>
  void Fields(V& v) {
    v("FillImageGroup", FillImageGroup);
  }

 private:
  void SetFill(float fill);

  int32_t level = -1;
  float startAlpha = 0.1f;
};

}  // namespace game
