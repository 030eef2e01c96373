/*
 * Runs particle systems as timers and counters. TickAll hands each active system its frame time,
 * and Advance ages the particles, uses up the start delay, then walks the cycle, spawning from the
 * rate and the bursts. Play, Pause and Stop only set the flags and clocks that the next Advance
 * reads. Playing and emitting are separate: a system that has finished its cycle still plays until
 * its particles are gone.
 */
#include "engine/world/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_list.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// A frame never runs more cycles than this, however short the cycle.
constexpr int kMaxCyclesPerStep = 100;
}  // namespace

// Listed from construction to destruction, enabled or not; TickAll skips the inactive ones.
ParticleSystem::ParticleSystem() { FrameList<ParticleSystem>::Add(this); }
ParticleSystem::~ParticleSystem() { FrameList<ParticleSystem>::Remove(this); }

void ParticleSystem::TickAll() {
  float dt = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
  FrameList<ParticleSystem>::ForEach([&](ParticleSystem* p) {
    if (p->isActiveAndEnabled()) p->Advance(p->main.useUnscaledTime ? unscaled : dt);
  });
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) f(*p);
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_; }

void ParticleSystem::SetDuration(float seconds) {
  main.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the delay, cycle time and rate carry where they were; only a fresh start
    // resets them.
    if (p.paused_) {
      p.paused_ = false;
      p.playing_ = true;
      return;
    }
    if (p.playing_) return;
    p.playing_ = true;
    p.emitting_ = true;
    p.delayLeft_ = std::isfinite(p.main.startDelay) ? std::max(0.0f, p.main.startDelay) : 0;
    p.cycleTime_ = 0;
    p.rateCarry_ = 0;
    p.cycleBegun_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) {
    if (!p.playing_) return;
    p.playing_ = false;
    p.paused_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSystems(withChildren, [behavior](ParticleSystem& p) {
    p.playing_ = false;
    p.paused_ = false;
    p.emitting_ = false;
    p.cycleTime_ = 0;
    // Without the clear, the remaining particles live on, because Advance ages them before it
    // looks at playing_.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int32_t count) { Spawn(std::max(0, count)); }

void ParticleSystem::Spawn(double count) {
  int32_t cap = std::max(0, main.maxParticles);
  float life = std::isfinite(main.startLifetime) ? std::max(0.0f, main.startLifetime) : 0;
  // The cap ends the loop early, and particles beyond it are lost rather than spawned later.
  for (double i = 0; i < count && static_cast<int32_t>(particles_.size()) < cap; ++i)
    particles_.push_back({life, nextSeed_++});
}

void ParticleSystem::OnEnable() {
  // This system alone, so a child with playOnAwake off is not started by its parent.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Advance(float deltaSeconds) {
  // A paused system returns before the ageing step, so its particles freeze too.
  if (paused_ || !std::isfinite(deltaSeconds)) return;
  double dt = static_cast<double>(deltaSeconds) * std::max(0.0f, main.simulationSpeed);

  // Particles age whether or not the system still emits.
  for (auto& p : particles_) p.life -= static_cast<float>(dt);
  std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });

  if (!playing_) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time left over from the delay goes into the first cycle: 0.5 s of delay and a step of 0.8 s
    // leave 0.3 s.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  if (!cycleBegun_) {
    // The first cycle begins once the delay is over: bursts at 0 go off.
    cycleBegun_ = true;
    if (emission.enabled && emitting_)
      for (auto& b : emission.bursts)
        if (b.time <= 0) Spawn(b.count);
  }

  double cycle = std::max(0.0f, main.duration);
  double from = cycleTime_, to = from + dt;
  // Each turn covers the part of the step that falls in one cycle. With a duration of 5, a step of
  // 1 from 4.5 runs 4.5 to 5, then 0 to 0.5. If the turn limit is reached, the rest of the step is
  // dropped.
  for (int n = 0; emitting_ && n < kMaxCyclesPerStep; ++n) {
    double end = cycle > 0 ? std::min(to, cycle) : to;
    if (emission.enabled) {
      // The fraction is carried over: at rate 10 and steps of 0.016 s each adds 0.16, so the
      // seventh reaches 1.12, spawns one and keeps 0.12.
      rateCarry_ += std::max(0.0f, emission.rateOverTime) * (end - from);
      double whole = std::floor(rateCarry_);
      rateCarry_ -= whole;
      Spawn(whole);
      // Open at the start and closed at the end, so a burst on the border of two steps fires once.
      // Bursts at 0 fall outside this range and are fired where a cycle begins.
      for (auto& b : emission.bursts)
        if (b.time > from && b.time <= end) Spawn(b.count);
    }
    if (cycle <= 0 || to < cycle) {
      cycleTime_ = to;
      break;
    }
    // The cycle ends here.
    if (!main.loop) {
      emitting_ = false;
      cycleTime_ = cycle;
      break;
    }
    from = 0;
    to -= cycle;
    cycleTime_ = 0;
    if (emission.enabled)
      for (auto& b : emission.bursts)
        if (b.time <= 0) Spawn(b.count);
  }
  // Checked after spawning, so particles made in this very step keep the system playing.
  if (!emitting_ && particles_.empty()) {
    playing_ = false;
    cycleTime_ = 0;
  }
}

}  // namespace engine
