#pragma once
// Registers the animation and particle components for templates:
//   "Animator": {"controller": name, "speed": 1, "updateMode": 0 or 2}
//   "Animation": {"clips": [names], "defaultClip": name, "playAutomatically": false}
//   "SkeletonAnimation": {"skeletonData": name, "startingAnimation": name, "startingLoop": false,
//                         "freeze": false, "updateMode": 4, "timeScale": 1}
//   "ParticleSystem": {"duration", "loop", "startDelay", "startLifetime", "maxParticles",
//                      "playOnAwake", "simulationSpeed", "useUnscaledTime", "emission": true,
//                      "rateOverTime", "bursts": [[time, count], ...]}
//   "UIParticle": {}
// A name that is not registered is logged and leaves the component empty.

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
