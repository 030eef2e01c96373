#pragma once
// The level screen's side widgets (find box, mission button, lost-item button) come in from
// the screen's right edge with one slide.

#include "engine/core/transform.h"

namespace game {

// Kills a slide under way, then slides `animaRoot` in from 250 units to the right (0.8 s,
// out-back) or sets it in place at once.
void SlideInSideWidget(engine::Transform* animaRoot, bool animate);

}  // namespace game
