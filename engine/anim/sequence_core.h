#pragma once
// The core of a sequence: children placed at times on one timeline.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween_core.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // False (and nothing placed) when the child cannot join.
  bool Place(double at, const std::shared_ptr<TweenCore>& child);
  void PlaceCallback(double at, std::function<void()> fn);
  void Shift(double seconds);

  double lastPlacedStart = 0;

 protected:
  void Render(double loopTime, int increment, bool backwards) override;
  void OnLoopStart() override { restart_ = true; }

 private:
  struct Item {
    double start = 0;
    double span = 0;  // child's delay plus all its loops
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };
  void Grow(double end);
  void MoveChild(Item& item, double seqTime);

  std::vector<Item> items_;  // kept ordered by start, insertion order among equals
  double lastTime_ = 0;
  bool rendered_ = false;
  bool restart_ = false;
};

}  // namespace engine
