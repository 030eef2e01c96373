#pragma once
// Bends a text's glyphs along a circle of `radius`: a glyph centred at x = 0 stays where it
// is, glyphs to the right follow the circle clockwise (to the left, anticlockwise), each
// turned to stay tangent to it. A radius of 0 leaves the text straight.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class CircleText : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override;

  int32_t radius = 100;
  float spaceCoff = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("radius", radius);
    v("spaceCoff", spaceCoff);
  }
};

}  // namespace game
