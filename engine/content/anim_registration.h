#pragma once
// Registers the animation and particle components for templates:
//   "Animator": {"controller": name (registered, else a built-in resource path), "speed": 1,
//                "updateMode": 0 or 2}
//   "Animation": {"clips": [names], "defaultClip": name, "playAutomatically": false}
//   "SkeletonAnimation": {"skeletonData": name, "startingAnimation": name, "startingLoop": false,
//                         "freeze": false, "updateMode": 4, "timeScale": 1}
//   "ParticleSystem": {"duration", "loop", "startDelay", "startLifetime", "maxParticles",
//                      "playOnAwake", "simulationSpeed", "useUnscaledTime", "emission": true,
//                      "rateOverTime", "bursts": [[time, count], ...], "startSize",
//                      "startSpeed", "startColor", "sprite": name, "material": name
//                      (registered, else a built-in resource path), "rendererEnabled": true}
//   "UIParticle": {}
// A name that is not registered is logged and leaves the component empty.

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
