#pragma once
// Tween handles. A tween changes a value over time (game time unless SetUpdate(true)); the
// manager advances every live tween once a frame, after the routines.
//
// Defaults, fixed for every tween made by Tweens:: (a sequence eases linearly):
//   ease OutQuad, no delay, one loop, auto-kill on completion, game time.
//
// The start value is read when the tween starts (after its delay), not when it is made, so a
// chain of tweens on one object continues from where the previous left it.
//
// A handle is cheap to copy; every call on an empty or killed handle does nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"

namespace engine {

class Object;
class TweenCore;

inline constexpr Ease kDefaultTweenEase = Ease::OutQuad;

enum class LoopType : int32_t {
  Restart = 0,      // every loop runs from start to end
  Yoyo = 1,         // back and forth: odd loops run backwards
  Incremental = 2,  // every loop continues from the previous loop's end
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Settings (chainable).
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // Eases by a curve: its value at the elapsed fraction of its own time span is the progress.
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  // loops -1 repeats for ever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: runs on unscaled time, unaffected by the time scale.
  Tween& SetUpdate(bool independentOfTimeScale);
  // false keeps a completed tween so that it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  // The target's tweens can be killed together; a destroyed target kills its tweens.
  Tween& SetTarget(Object* target);
  Tween& SetTarget(const void* target);
  Tween& SetId(std::string id);

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  // After every loop, the last included.
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // When the tween is killed by any means (also after completion with auto-kill).
  Tween& OnKill(std::function<void()> fn);

  // Control.
  void Pause();
  void Play();
  // Back to the start (the delay again unless includeDelay is false), and playing.
  void Restart(bool includeDelay = true);
  // Jumps to the end and runs the completion. An endless loop ends at the end of its
  // current loop.
  void Complete();
  // Stops it for good; complete=true jumps to the end and runs the completion first.
  void Kill(bool complete = false);

  // State.
  bool IsActive() const;  // made and not killed
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop, or of all loops (-1 for endless ones), delay excluded.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the start, delay excluded.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<TweenCore>& Core() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

// A timeline of tweens and callbacks. Tweens added to a sequence belong to it and are no longer
// run by themselves; a tween already started, killed or in another sequence is refused.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}

  // At the current end.
  Sequence& Append(const Tween& t);
  // At the start of the last appended or joined tween.
  Sequence& Join(const Tween& t);
  // At a time from the start (the sequence grows to fit).
  Sequence& Insert(float atPosition, const Tween& t);
  Sequence& AppendInterval(float seconds);
  // Pushes everything already placed later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atPosition, std::function<void()> fn);
};

}  // namespace engine
