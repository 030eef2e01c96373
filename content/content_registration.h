#pragma once
// The content services' components that templates name ("EffectInfo", "EffectClip").

namespace game {

void RegisterContentComponents();

}  // namespace game
