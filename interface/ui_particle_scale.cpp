/*
 * Awake records the local scales of the child particle systems, and Start computes each new scale
 * from that record, not from the transform's current value.
 */
#include "interface/ui_particle_scale.h"

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/world/particle_system.h"

namespace game {

namespace {

constexpr float kDesignAspect = 0.5625f;

}  // namespace

void UIParticleScale::Awake() {
  scaleDatas.clear();
  for (engine::ParticleSystem* ps :
       gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
    scaleDatas.push_back({ps->transform(), ps->transform()->localScale()});
}

void UIParticleScale::Start() {
  const int h = engine::Device::ScreenHeight();
  if (h <= 0) return;
  const float a = static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(h);
  for (const ScaleData& d : scaleDatas) {
    if (!d.transform) continue;
    // On a 1080 x 2400 screen a is 0.45, so the factor is 0.8; from 0.5625 up the recorded scale
    // is set unchanged.
    d.transform->SetLocalScale(a < kDesignAspect ? d.beginScale * (a / kDesignAspect)
                                                 : d.beginScale);
  }
}

}  // namespace game
