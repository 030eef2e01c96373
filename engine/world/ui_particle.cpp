/*
 * Passes each call on to the particle systems on the object and below it. They are looked up anew
 * every time, so later additions are included, and one playing system is enough for isPlaying.
 */
#include "engine/world/ui_particle.h"

#include "engine/core/game_object.h"
#include "engine/world/particle_system.h"

namespace engine {

void UIParticle::Play() {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    p->Play(false);
}

void UIParticle::Stop() {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    p->Stop(false);
}

void UIParticle::Clear() {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    p->Clear(false);
}

bool UIParticle::isPlaying() const {
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (p->isPlaying()) return true;
  return false;
}

}  // namespace engine
