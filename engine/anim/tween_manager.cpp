/*
 * Owns the list of tweens that run by themselves and drives them from the runtime's animate phase.
 * Add puts a core in the list, Update advances it with game or unscaled time, and cores that were
 * killed or joined a sequence are skipped at once but removed after the pass. The bulk operations
 * go through ForMatching, which walks the same list and applies one action to the matches.
 */
#include "engine/anim/tween_manager.h"

#include <algorithm>

#include "engine/anim/tween_core.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

TweenManager& TweenManager::Get() {
  // Not deleted, because the runtime hooks set up in the constructor keep using this pointer.
  static TweenManager* manager = new TweenManager();  // lives as long as the runtime
  return *manager;
}

TweenManager::TweenManager() {
  Runtime::Get().AddSystem(Phase::Animate, [this] { Update(); });
  Runtime::Get().AddResetHook([this] { Clear(); });
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  if (core) tweens_.push_back(core);
  return Tween(std::move(core));
}

void TweenManager::Update() {
  float dt = Time::DeltaTime();
  float unscaled = Time::UnscaledDeltaTime();
  // Tweens made by callbacks during this pass start on the next frame. A tween keeps itself
  // alive while it runs callbacks, and the list only shrinks here (or when cleared).
  const size_t n = tweens_.size();
  // Goes by index and fetches the pointer anew, since a callback that adds a tween may reallocate
  // the vector.
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->killed || t->inSequence) continue;
    t->Advance(t->independentUpdate ? unscaled : dt);
  }
  std::erase_if(tweens_, [](const auto& t) { return t->killed || t->inSequence; });
}

void TweenManager::Clear() {
  // Emptied before the old tweens are released; marking them killed makes handles still held
  // elsewhere read as inactive.
  auto old = std::move(tweens_);
  tweens_.clear();
  for (auto& t : old) {
    t->killed = true;
    t->playing = false;
  }
}

template <class Pred, class Op>
int TweenManager::ForMatching(Pred pred, Op op) {
  // The tweens there now: ops may run callbacks that add tweens (left for later) or clear the
  // list; nothing else removes any meanwhile.
  const size_t n = tweens_.size();
  int count = 0;
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    TweenCore* t = tweens_[i].get();
    if (t->killed || t->inSequence || !pred(*t)) continue;
    // Holds the tween through op, whose callbacks may clear the list.
    std::shared_ptr<TweenCore> keep = tweens_[i];
    op(*t);
    ++count;
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  return ForMatching([](const TweenCore&) { return true; },
                     [complete](TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::Kill(const void* target, bool complete) {
  // Tweens without a target store null, so a null argument would match all of those.
  if (!target) return 0;
  return ForMatching([target](const TweenCore& t) { return t.target == target; },
                     [complete](TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::KillById(const std::string& id, bool complete) {
  return ForMatching([&id](const TweenCore& t) { return t.id == id; },
                     [complete](TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::Complete(const void* target) {
  if (!target) return 0;
  // Finished tweens kept with auto-kill off are left out, and so not counted.
  return ForMatching([target](const TweenCore& t) { return t.target == target && !t.complete; },
                     [](TweenCore& t) { t.CompleteNow(); });
}

int TweenManager::Pause(const void* target) {
  if (!target) return 0;
  return ForMatching([target](const TweenCore& t) { return t.target == target; },
                     [](TweenCore& t) { t.playing = false; });
}

int TweenManager::Play(const void* target) {
  if (!target) return 0;
  return ForMatching([target](const TweenCore& t) { return t.target == target; },
                     [](TweenCore& t) { t.playing = true; });
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  // Paused or finished tweens do not count, but one still waiting out its delay does.
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& t) {
    return !t->killed && !t->inSequence && t->target == target && t->playing && !t->complete;
  });
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(std::count_if(
      tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed && !t->inSequence; }));
}

}  // namespace engine
