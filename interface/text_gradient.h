#pragma once
// Two colours from the bottom of a graphic's mesh to its top, meeting in their even mix at
// `center` (0 paints everything bottomColor, 1 everything topColor).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class TextGradient : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override;
  engine::Color32 CenterColor(engine::Color32 bc, engine::Color32 tc, float time) const;

  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};
  float center = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("topColor", topColor);
    v("bottomColor", bottomColor);
    v("center", center);
  }
};

}  // namespace game
