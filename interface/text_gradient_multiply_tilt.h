#pragma once
// A multi-key gradient over the whole mesh along a tilted axis: 0 on the line through the
// mesh's lower-left corner at tiltAngle degrees (turned with the object), growing with the
// distance from that line up to the diagonal's length.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/gradient.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class TextGradientMultiplyTilt : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override;
  float GetRadio(engine::Vec2 point) const;

  engine::Gradient gradientColor;
  int32_t tiltAngle = 135;
  engine::Vec2 startPos;
  engine::Vec2 endPos;
  float totalDistance = 0;

  template <class V>
  void Fields(V& v) {
    v("gradientColor", gradientColor);
    v("tiltAngle", tiltAngle);
  }
};

}  // namespace game
