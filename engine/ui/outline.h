#pragma once
// A coloured outline round a text: the window draws each glyph grown by the effect distance
// (in interface units) in the effect colour under the glyph itself.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};

  template <class V>
  void Fields(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};

}  // namespace engine
