#pragma once
// The state shared by every tween; the kinds of tween only say how a progress is rendered.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"

namespace engine {

// A tween's callback. Calling it copies nothing, and a callback that replaces or clears
// itself while it runs finishes as it began.
class TweenCallback {
 public:
  TweenCallback& operator=(std::function<void()> fn) {
    fn_ = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
    return *this;
  }
  explicit operator bool() const { return fn_ != nullptr; }
  void operator()() const {
    auto running = fn_;
    (*running)();
  }

 private:
  std::shared_ptr<const std::function<void()>> fn_;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // One frame of this tween's clock (the delay first).
  void Advance(double dt);
  // Moves to a position in [0, full duration] (delay excluded), rendering it and running the
  // callbacks that lie on the way. Sequences move their children with it.
  void Goto(double position);
  void Rewind();
  void CompleteNow();
  void KillNow(bool complete);

  double FullDuration() const;  // infinity for endless loops
  bool TargetAlive() const;
  float EasedProgress(float t) const;

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultTweenEase;
  float overshoot = kDefaultOvershoot;
  std::optional<AnimationCurve> curve;
  bool independentUpdate = false;
  bool autoKill = true;
  const void* target = nullptr;
  std::weak_ptr<LifeToken> targetToken;
  bool targetTracked = false;
  std::string id;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool inSequence = false;
  double delayElapsed = 0;
  double position = 0;
  int completedLoops = 0;

 protected:
  // Reads the start values; runs once, when the tween first renders.
  virtual void Startup() {}
  // Renders a time within one loop; `increment` counts the loops before this one for
  // incremental loops (0 otherwise); `backwards` for the odd loops of a yoyo.
  virtual void Render(double loopTime, int increment, bool backwards);
  // Renders an eased progress (0..1, beyond for overshooting eases).
  virtual void Apply(float /*eased*/, int /*increment*/) {}
  // A new loop begins after the previous one was rendered to its end.
  virtual void OnLoopStart() {}

 private:
  void RenderLoop(int loopIndex, double loopTime);
  int LoopIndexAt(double position) const;
  bool rendered_ = false;
  bool Fire(const TweenCallback& fn);  // false when the tween was killed by it
};

}  // namespace engine
