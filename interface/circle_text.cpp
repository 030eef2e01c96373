/*
 * Rewrites each four-vertex glyph quad, moving its centre onto the circle and rotating its corners
 * about that centre.
 */
#include "interface/circle_text.h"

#include <cmath>

namespace game {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

}  // namespace

void CircleText::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled() || radius == 0) return;
  const float r = static_cast<float>(radius);
  engine::UIVertex quad[4];
  // Stops before an incomplete last quad.
  for (int32_t q = 0; q * 4 + 3 < vh.currentVertCount(); ++q) {
    for (int32_t k = 0; k < 4; ++k) vh.PopulateUIVertex(quad[k], q * 4 + k);
    const engine::Vec3 c = (quad[0].position + quad[2].position) * 0.5f;
    // With radius 100, spaceCoff 1 and c.x 50, theta is 1.071 and turn -0.5 rad; the centre lands
    // at x 47.9, 12.2 below its old height.
    const float theta = kHalfPi - c.x * spaceCoff / r;
    const float turn = (theta * 180.0f / kPi - 90.0f) * engine::kDeg2Rad;
    const float cs = std::cos(turn), sn = std::sin(turn);
    const engine::Vec3 to{r * std::cos(theta), r * std::sin(theta), 0};
    for (int32_t k = 0; k < 4; ++k) {
      const engine::Vec3 p = quad[k].position - c;
      quad[k].position = {p.x * cs - p.y * sn + to.x, p.x * sn + p.y * cs + to.y + c.y - r,
                          p.z + to.z};
      vh.SetUIVertex(quad[k], q * 4 + k);
    }
  }
}

}  // namespace game
