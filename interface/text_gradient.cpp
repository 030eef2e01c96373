/*
 * Recolours a mesh by height in two passes: ModifyMesh first finds the lowest and highest vertex,
 * then turns each height into a fraction that CenterColor maps to a colour. The vertex's former
 * colour, alpha included, is replaced.
 */
#include "interface/text_gradient.h"

#include <algorithm>

namespace game {

engine::Color32 TextGradient::CenterColor(engine::Color32 bc, engine::Color32 tc,
                                          float time) const {
  // These two cases also keep the divisions below away from zero.
  if (center == 0) return bc;
  if (center == 1) return tc;
  const engine::Color32 mid = engine::Color32::Lerp(bc, tc, 0.5f);
  // With center 0.25, time 0.125 is halfway from bc to mid, and time 0.625 halfway from mid to tc.
  if (time < center) return engine::Color32::Lerp(bc, mid, time / center);
  return engine::Color32::Lerp(mid, tc, (time - center) / (1 - center));
}

void TextGradient::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
  const auto& verts = vh.vertices();
  float lowest = verts[0].position.y, highest = lowest;
  for (const engine::UIVertex& v : verts) {
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  // A flat mesh has no height to spread over: all of it at the bottom.
  const float span = highest - lowest;
  engine::UIVertex v;
  for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    const float t = span > 0 ? (v.position.y - lowest) / span : 0.0f;
    v.color = CenterColor(bottomColor, topColor, t);
    vh.SetUIVertex(v, i);
  }
}

}  // namespace game
