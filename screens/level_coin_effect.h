#pragma once
// The level screen's answer to the interface effects when coins are gained during a level:
// the coin particles play at the screen's coin icon and both coin icons pulse (to 0.8 and
// back). The effect manager asks for it through GameHooks while a level screen exists.

#include "engine/anim/animation_curve.h"
#include "engine/world/particle_system.h"

namespace game {

class UIGamePlay;

class LevelCoinEffect {
 public:
  // Coins paid: the pulse starts after the particles' start delay and lasts 0.8 s.
  static void ShowGetCoinEffect(UIGamePlay& screen, engine::ParticleSystem* ps);
  // A coin item found on the map: a quick pulse of 4/15 s, at once.
  static void ShowFindCoinEffect(UIGamePlay& screen, engine::ParticleSystem* ps);
  // Fills the two GameHooks slots with the level screen that is open when they are called.
  static void Install();

  // Scale of the icons over a pulse (0: at rest, 1: the full 0.8).
  static engine::AnimationCurve PulseCurve();
};

}  // namespace game
