/*
 * Turns frame steps into rendered values, loop counts and callbacks, for single tweens and for
 * timelines of them. Advance uses up the delay and passes the rest to Goto, which picks the loop
 * and the time inside it, renders through RenderLoop and Render, and then fires callbacks. A
 * sequence is itself a core whose Render moves its children through their own Goto. The handles at
 * the end share a core by pointer and mostly write its fields. Callbacks may kill a tween, so
 * killed is tested again after they run.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/sequence_core.h"
#include "engine/anim/tween_core.h"
#include "engine/anim/tween_manager.h"
#include "engine/core/console.h"

namespace engine {
namespace {

// Frame steps are floats; a tween this close to its end (or its delay's end) is there.
constexpr double kEpsilon = 1e-5;
// A frame never reports more loop ends than this, so a huge jump cannot stall the frame.
constexpr int kMaxStepCallbacksPerMove = 64;

}  // namespace

// ---- core ----

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * loops;
}

bool TweenCore::TargetAlive() const {
  if (!targetTracked) return true;
  auto token = targetToken.lock();
  return token && token->alive;
}

float TweenCore::EasedProgress(float t) const {
  if (curve) {
    float end = curve->EndTime();
    return curve->Evaluate(end > 0 ? t * end : t);
  }
  return EaseValue(ease, t, overshoot);
}

bool TweenCore::Fire(const TweenCallback& fn) {
  if (fn) fn();
  return !killed;
}

// Counts loops from 0: with a duration of 2, position 5 lies in loop 2. The end belongs to the
// last loop, so three loops of 1 s at position 3 give 2, not 3. The cap keeps the cast within int
// range.
int TweenCore::LoopIndexAt(double p) const {
  if (duration <= 0) return 0;
  if (loops >= 0 && p >= FullDuration() - kEpsilon) return loops - 1;
  return static_cast<int>(std::min(std::floor(p / duration), 2.0e9));
}

void TweenCore::Render(double loopTime, int increment, bool backwards) {
  if (!TargetAlive()) return;
  float t = duration > 0 ? static_cast<float>(loopTime / duration) : 1.0f;
  // Flipped before easing, so a yoyo's way back retraces the same eased curve instead of easing
  // afresh.
  if (backwards) t = 1 - t;
  Apply(EasedProgress(t), increment);
}

void TweenCore::RenderLoop(int loopIndex, double loopTime) {
  bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  int increment = loopType == LoopType::Incremental ? loopIndex : 0;
  Render(loopTime, increment, backwards);
  rendered_ = true;
}

void TweenCore::Goto(double p) {
  if (killed) return;
  auto self = shared_from_this();  // callbacks may drop every other owner
  if (!started) {
    started = true;
    Startup();
    if (!Fire(onStart)) return;
  }
  if (!(p > 0)) p = 0;
  double full = FullDuration();
  bool end = loops >= 0 && p >= full - kEpsilon;
  if (end) p = full;
  if (end && complete && position >= full) return;

  int newLoop;
  double loopTime;
  // Nothing to divide by here, so the tween is over on its first move, even with endless loops,
  // where -1 gives index 0.
  if (duration <= 0) {
    newLoop = std::max(loops, 1) - 1;
    loopTime = 0;
    end = true;
  } else if (end) {
    newLoop = loops - 1;
    loopTime = duration;
  } else {
    newLoop = LoopIndexAt(p);
    loopTime = p - static_cast<double>(newLoop) * duration;
  }

  // Compares with the position before this move. Going from 0.9 to 3.2 in loops of 1 s renders
  // loop 0 at its end, fires onStepComplete three times and then renders loop 3 at 0.2; loops 1
  // and 2 are counted but not drawn.
  int oldLoop = LoopIndexAt(position);
  if (rendered_ && newLoop > oldLoop) {
    // Finish the loop that was running, then start the new one.
    RenderLoop(oldLoop, duration);
    int crossed = std::min(newLoop - oldLoop, kMaxStepCallbacksPerMove);
    for (int i = 0; i < crossed; ++i)
      if (!Fire(onStepComplete)) return;
    OnLoopStart();
  }
  completedLoops = end ? std::max(loops, 1) : newLoop;
  RenderLoop(newLoop, loopTime);
  position = p;
  if (!Fire(onUpdate)) return;
  if (end && !complete) {
    // Set before the callbacks, so a CompleteNow called from one of them returns at once. Sequence
    // children are spared the auto-kill below, since their sequence may have to move them back and
    // replay them.
    complete = true;
    if (!Fire(onStepComplete)) return;
    if (!Fire(onComplete)) return;
    if (autoKill && !inSequence) KillNow(false);
  } else if (!end) {
    complete = false;
  }
}

void TweenCore::Advance(double dt) {
  if (killed) return;
  if (!TargetAlive()) {
    KillNow(false);
    return;
  }
  if (!playing || complete) return;
  double d = dt;
  if (delayElapsed < delay) {
    delayElapsed += d;
    if (delayElapsed < delay - kEpsilon) return;
    // What the step has left after the delay is played: with a delay of 0.5, going from 0.48 to
    // 0.53 leaves 0.03.
    d = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  Goto(position + d);
}

void TweenCore::Rewind() {
  if (killed) return;
  if (started) Goto(0);
  // Reset by hand, because Goto(0) leaves a zero-length tween complete. started stays set, so the
  // start values are not read again.
  position = 0;
  completedLoops = 0;
  complete = false;
}

void TweenCore::CompleteNow() {
  if (killed || complete) return;
  auto self = shared_from_this();
  if (loops >= 0) {
    Goto(FullDuration());
    return;
  }
  if (!started) {
    started = true;
    Startup();
    if (!Fire(onStart)) return;
  }
  // An endless tween finishes the loop it is in: with loops of 1 s, position 7.3 renders loop 7 at
  // its end, which for a yoyo, 7 being odd, is the start value.
  RenderLoop(LoopIndexAt(position), duration);
  complete = true;
  if (!Fire(onStepComplete)) return;
  if (!Fire(onComplete)) return;
  if (autoKill && !inSequence) KillNow(false);
}

void TweenCore::KillNow(bool completeFirst) {
  if (killed) return;
  auto self = shared_from_this();
  if (completeFirst) CompleteNow();
  // Completing may already have killed it, through auto-kill or a callback; without this test
  // onKill would run twice.
  if (killed) return;
  killed = true;
  playing = false;
  if (onKill) onKill();
}

// ---- sequence ----

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& child) {
  if (!child || child.get() == this || child->killed || child->started || child->inSequence) {
    Console::Warning("Sequence: a tween that is running, killed or placed already cannot join");
    return false;
  }
  if (started) {
    Console::Warning("Sequence: tweens cannot join a sequence that has started");
    return false;
  }
  if (child->loops < 0) child->loops = 1;  // an endless child would never let the sequence end
  // From here the manager skips the child and drops it from its list. The span below is fixed now,
  // so set delay and loops before placing: a delay of 0.5 and two loops of 1 s take 2.5.
  child->inSequence = true;
  Item item;
  item.start = std::max(0.0, at);
  item.span = child->delay + child->FullDuration();
  item.tween = child;
  // Keeps items sorted by start, on which the early break in Render relies; equal starts stay in
  // the order they were placed.
  auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                              [](double s, const Item& i) { return s < i.start; });
  items_.insert(pos, item);
  lastPlacedStart = item.start;
  Grow(item.start + item.span);
  return true;
}

// Leaves lastPlacedStart alone, so a Join after a callback still lines up with the last tween.
void SequenceCore::PlaceCallback(double at, std::function<void()> fn) {
  if (started) {
    Console::Warning("Sequence: callbacks cannot join a sequence that has started");
    return;
  }
  Item item;
  item.start = std::max(0.0, at);
  item.callback = std::move(fn);
  auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                              [](double s, const Item& i) { return s < i.start; });
  items_.insert(pos, std::move(item));
  Grow(item.start);
}

void SequenceCore::Shift(double seconds) {
  if (started || seconds <= 0) return;
  for (auto& i : items_) i.start += seconds;
  lastPlacedStart += seconds;
  duration += static_cast<float>(seconds);
}

void SequenceCore::Grow(double end) {
  if (end > duration) duration = static_cast<float>(end);
}

// With start 1, delay 0.5 and span 2.5, sequence time 2 gives local 1 and child position 0.5. A
// child still in its delay is not started, so its start value is not read too early.
void SequenceCore::MoveChild(Item& item, double seqTime) {
  TweenCore& c = *item.tween;
  if (c.killed) return;
  double local = std::clamp(seqTime - item.start, 0.0, item.span);
  if (local < c.delay) {
    if (c.started) c.Goto(0);
    return;
  }
  c.Goto(local - c.delay);
}

void SequenceCore::Render(double loopTime, int /*increment*/, bool backwards) {
  auto self = shared_from_this();
  double t = backwards ? duration - loopTime : loopTime;
  if (duration > 0) t = EasedProgress(static_cast<float>(t / duration)) * duration;
  double prev = rendered_ ? lastTime_ : -1;
  // Rewinds from last to first, so of several tweens on one value the earliest writes last and
  // leaves its start value. A backward loop continues from the end and needs no reset. With prev
  // at -1, callbacks from time 0 on can fire again.
  if (restart_ && !backwards) {
    // A new forward loop: everything goes back to its start first.
    for (size_t i = items_.size(); i-- > 0 && !killed;)
      if (items_[i].tween && items_[i].tween->started) items_[i].tween->Goto(0);
    prev = -1;
  }
  restart_ = false;
  if (killed) return;
  bool forward = t >= prev;
  lastTime_ = t;
  rendered_ = true;
  if (forward) {
    for (size_t i = 0; i < items_.size() && !killed; ++i) {
      Item& item = items_[i];
      if (item.start > t) break;
      if (item.callback) {
        // Fires for times after prev and up to t: a callback at 1.0 runs when moving from 0.9 to
        // 1.1, but not on the step after.
        if (item.start > prev || (prev < 0 && item.start == 0)) {
          auto fn = item.callback;
          fn();
        }
        continue;
      }
      TweenCore& c = *item.tween;
      if (c.complete && t - item.start >= item.span) continue;
      MoveChild(item, t);
    }
  } else {
    // Again last to first: moving from 1.5 to 0.5 over tweens at 0..1 and 1..2 puts the second at
    // its start, then the first at 0.5, whose value stands. Callbacks do not fire backwards.
    for (size_t i = items_.size(); i-- > 0 && !killed;) {
      Item& item = items_[i];
      if (item.callback || !item.tween->started) continue;
      if (item.start > prev) continue;
      MoveChild(item, t);
    }
  }
}

// ---- handles ----

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (core_) {
    core_->ease = ease;
    core_->overshoot = overshoot;
    // EasedProgress prefers a curve, so it must go for the named ease to count.
    core_->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (core_) core_->curve = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->started) core_->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_ && !core_->started) {
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (core_) core_->independentUpdate = independentOfTimeScale;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (core_) {
    core_->target = target;
    core_->targetTracked = target != nullptr;
    core_->targetToken =
        target ? std::weak_ptr<LifeToken>(target->Token()) : std::weak_ptr<LifeToken>();
  }
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (core_) {
    core_->target = target;
    // A plain pointer carries no lifetime: it serves for matching, and the tween runs on when its
    // object goes.
    core_->targetTracked = false;
    core_->targetToken.reset();
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

void Tween::Pause() {
  if (core_ && !core_->killed) core_->playing = false;
}

void Tween::Play() {
  if (core_ && !core_->killed) core_->playing = true;
}

void Tween::Restart(bool includeDelay) {
  if (!core_ || core_->killed || core_->inSequence) return;
  core_->Rewind();
  if (includeDelay) core_->delayElapsed = 0;
  core_->playing = true;
}

void Tween::Complete() {
  if (core_) core_->CompleteNow();
}

void Tween::Kill(bool complete) {
  if (core_) core_->KillNow(complete);
}

bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  return core_->loops < 0 ? -1.0f : static_cast<float>(core_->FullDuration());
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  if (includeLoops || core_->duration <= 0) return static_cast<float>(core_->position);
  // Once complete, completedLoops includes the last loop and the subtraction would give 0. While
  // running, position 2.5 with loops of 1 s gives 0.5.
  if (core_->complete) return core_->duration;
  return static_cast<float>(core_->position -
                            core_->completedLoops * static_cast<double>(core_->duration));
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

namespace {
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
  return dynamic_cast<SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Place(s->duration, t.Core());
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Place(s->lastPlacedStart, t.Core());
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& t) {
  if (auto* s = AsSequence(core_)) s->Place(atPosition, t.Core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Moves the end without placing an item: an end at 2 plus 0.5 s makes the next Append start at
  // 2.5.
  if (auto* s = AsSequence(core_); s && !s->started && seconds > 0) s->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(core_)) s->Shift(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = AsSequence(core_)) s->PlaceCallback(s->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
  if (auto* s = AsSequence(core_)) s->PlaceCallback(atPosition, std::move(fn));
  return *this;
}

}  // namespace engine
