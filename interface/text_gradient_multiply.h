#pragma once
// A multi-key gradient across every glyph: each glyph quad is cut into strips at the colour
// keys (top to bottom, or left to right), each cut taking the gradient's colour there, and the
// edges the first and last key's colours; optionally multiplied by the text's own colour.
// A gradient of fewer than two colour keys leaves the mesh as it is.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/gradient.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class TextGradientMultiply : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override;
  // Each 8-bit channel a x b / 256, rounded down (255 x 255 gives 254).
  static engine::Color32 Multiply(engine::Color32 a, engine::Color32 b);

  engine::Gradient gradientColor;
  bool isVertical = true;
  bool isMultiplyTextColor = false;

  template <class V>
  void Fields(V& v) {
    v("gradientColor", gradientColor);
    v("isVertical", isVertical);
    v("isMultiplyTextColor", isMultiplyTextColor);
  }

 private:
  void ModifyVertices(engine::VertexHelper& vh);
  void multiplyColor(engine::UIVertex& vertex, engine::Color color) const;
  engine::UIVertex CreateVertexByTime(const engine::UIVertex& start, const engine::UIVertex& end,
                                      float time) const;
};

}  // namespace game
