#pragma once
// Runs every live tween once a frame in the animate phase (after the routines), each on its
// own clock: game time, or unscaled time for tweens set to update independently.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.h"

namespace engine {

class TweenManager {
 public:
  static TweenManager& Get();

  // Takes a new tween into the frame loop.
  Tween Add(std::shared_ptr<TweenCore> core);

  // Kill the matching tweens (those inside sequences are left to their sequence). No
  // completion runs unless `complete`. Each answers how many were killed.
  int KillAll(bool complete = false);
  int Kill(const void* target, bool complete = false);
  int KillById(const std::string& id, bool complete = false);
  int Complete(const void* target);
  int Pause(const void* target);
  int Play(const void* target);

  bool IsTweening(const void* target) const;
  // Live tweens run by the manager (children of sequences are not counted).
  size_t ActiveCount() const;

  // One frame; the frame loop calls it.
  void Update();
  // Drops everything without callbacks (engine reset).
  void Clear();

 private:
  TweenManager();
  template <class Pred, class Op>
  int ForMatching(Pred pred, Op op);

  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
