#pragma once
// A panel's rewarded-video offer: the host's answer reaches the panel once, only while the
// panel lives and only for the offer it was asked for. A later offer, or Disarm (the panel
// closed), makes every earlier handler do nothing, so a late or repeated answer pays nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace game {

class VideoAnswer {
 public:
  // A handler for one answer, given to Show.
  template <class P>
  std::function<void(bool)> Arm(P* owner, std::function<void(P&, bool)> onResult) {
    engine::Ref<P> self(owner);
    const uint64_t mine = ++serial_;
    VideoAnswer* me = this;  // a member of the owner: alive while self is
    return [self, mine, me, onResult = std::move(onResult)](bool finished) {
      if (!self || me->serial_ != mine) return;
      ++me->serial_;
      onResult(*self.Get(), finished);
    };
  }
  void Disarm() { ++serial_; }

  // Installs the handler as the host's video answer, records the offer shown (state 1) under
  // `source` and asks the director for the video (no cancel callback).
  static void Show(std::function<void(bool)> handler, const std::string& source);

 private:
  uint64_t serial_ = 0;
};

}  // namespace game
