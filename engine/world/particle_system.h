#pragma once
// Particle systems as state (nothing is drawn): playing, paused or stopped, a cycle of
// `duration` seconds after a start delay, and live particles counted with their lifetimes.
// Emission is a rate per second plus bursts at times within each cycle. A system that does
// not loop stops emitting after one cycle and stops once its last particle has died.
//
// Activating the object plays the system when playOnAwake; deactivating it stops it and
// clears its particles.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/material.h"
#include "engine/world/sprite.h"

namespace engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleBurst {
  float time = 0;
  int32_t count = 0;
};

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    int32_t maxParticles = 1000;
    bool playOnAwake = true;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    // How the window draws each particle: a sprite (a plain square without one) flying out
    // from the object at startSpeed, shrinking to half and fading over its lifetime.
    float startSize = 24;    // units
    float startSpeed = 160;  // units a second
    Color startColor = Color::White();
  } main;
  SpritePtr sprite;
  // The renderer's: its material (none: the default look) and whether it draws at all.
  MaterialPtr material;
  bool rendererEnabled = true;
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
  } emission;

  // withChildren also acts on the systems of active descendants.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes the live particles; the play state stays.
  void Clear(bool withChildren = true);
  // Adds particles at once (capped by maxParticles).
  void Emit(int32_t count);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  bool isEmitting() const;
  int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
  struct Particle {
    float life = 0;     // seconds left
    uint32_t seed = 0;  // one per particle, for where it flies
  };
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle (0 during the start delay).
  float time() const { return static_cast<float>(cycleTime_); }
  float startDelay() const { return main.startDelay; }
  float duration() const { return main.duration; }
  void SetDuration(float seconds);

  void Advance(float deltaSeconds);
  static void TickAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForSystems(bool withChildren, F&& f);
  void Spawn(double count);

  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  double delayLeft_ = 0;
  double cycleTime_ = 0;
  double rateCarry_ = 0;
  bool cycleBegun_ = false;
  std::vector<Particle> particles_;
  uint32_t nextSeed_ = 0;
};

}  // namespace engine
