#pragma once
// An interface particle effect: plays, stops and clears the particle systems on its object
// and below it (inactive ones included, so that activating the object afterwards finds them
// ready).

#include "engine/core/component.h"

namespace engine {

class UIParticle : public Component {
 public:
  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const;
};

}  // namespace engine
